/*
 * Checks TFanOut::run, which calls a body once for each part index. Part 0 runs on the calling
 * thread, and a thread starter is asked for one thread per other part. RationedThreads is passed
 * as that starter: it grants a set number of threads and then throws as thread creation does. The
 * tests check that every part runs exactly once and refused parts fall back to the caller. They
 * also check that the lowest part's exception is the one rethrown, and that the default starter
 * uses real threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/FanOut.h"

namespace {

// Starts threads until it has started `granted` of them, then refuses the way the system does.
struct RationedThreads {
    int granted = 0;
    // Picks which refusal is thrown: std::bad_alloc, or std::system_error with
    // resource_unavailable_try_again. Both are exceptions that starting a std::thread can raise.
    bool outOfMemory = false;
    // The count lives behind a shared pointer so operator() can stay const and any copy of the
    // starter adds to the one count the test reads.
    std::shared_ptr<int> asked = std::make_shared<int>(0);
    template <typename Body>
    std::thread operator()(Body&& body) const {
        // Every call is counted, the refused one too. With granted 2, calls 1 and 2 start threads
        // and call 3 throws.
        if (++*asked > granted) {
            if (outOfMemory) throw std::bad_alloc();
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return std::thread(std::forward<Body>(body));
    }
};

struct Ran {
    // Atomic because parts running on different threads each write their own entry while run is
    // active.
    std::atomic<int> times{0};
    std::thread::id on;
};

TEST(FanOut, EveryPartRunsOnceAndThoseRefusedAThreadRunOnTheCallingThread) {
    struct Case {
        int parts;
        int granted;
        bool outOfMemory;
    };
    const Case cases[] = {{1, 8, false}, {4, 8, false}, {4, 0, false}, {5, 2, false},
                          {6, 3, true},  {0, 8, false}, {-2, 8, false}};
    const std::thread::id caller = std::this_thread::get_id();
    for (const Case& c : cases) {
        const std::string name = "parts " + std::to_string(c.parts) + ", threads " +
                                 std::to_string(c.granted) + (c.outOfMemory ? ", no memory" : "");
        // A part count of 0 or below is expected to still run one part, index 0, so the vector
        // always has at least one entry.
        const int parts = c.parts > 1 ? c.parts : 1;
        std::vector<Ran> ran(static_cast<std::size_t>(parts));
        RationedThreads start{c.granted, c.outOfMemory};
        TFanOut::run(
            c.parts,
            [&](int part) {
                Ran& r = ran[static_cast<std::size_t>(part)];
                r.on = std::this_thread::get_id();
                ++r.times;
            },
            start);
        // No thread is asked for after the first refusal.
        EXPECT_EQ(*start.asked, std::min(parts - 1, c.granted + 1)) << name;
        for (int part = 0; part < parts; ++part) {
            const Ran& r = ran[static_cast<std::size_t>(part)];
            EXPECT_EQ(r.times.load(), 1) << name << ", part " << part;
            // Part 0 and every part past the granted count run on the caller. For 5 parts with 2
            // threads, parts 1 and 2 get threads and parts 0, 3 and 4 run here.
            const bool here = part == 0 || part > c.granted;
            EXPECT_EQ(r.on == caller, here) << name << ", part " << part;
        }
    }
}

TEST(FanOut, APartThatThrowsEndsOnlyItselfAndTheLowestPartsExceptionComesBack) {
    for (const int granted : {0, 1, 8}) {
        std::vector<Ran> ran(5);
        std::atomic<int> finished{0};
        try {
            TFanOut::run(
                5,
                [&](int part) {
                    ++ran[static_cast<std::size_t>(part)].times;
                    // Parts 1 and 3 always throw. Part 0 throws only when threads are plentiful,
                    // so the lowest thrower is part 0 in that case and part 1 otherwise.
                    if (part == 3 || part == 1 || (part == 0 && granted == 8))
                        throw std::runtime_error("part " + std::to_string(part));
                    ++finished;
                },
                RationedThreads{granted, false});
            // Reached only if run returned normally despite parts that threw.
            ADD_FAILURE() << "nothing thrown with " << granted << " threads";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), granted == 8 ? "part 0" : "part 1") << granted;
        }
        // Even with no threads, where every part runs in turn on the caller, a throwing part does
        // not stop later parts. The exception surfaces only after all five have run.
        for (const Ran& r : ran) EXPECT_EQ(r.times.load(), 1) << granted;
        EXPECT_EQ(finished.load(), granted == 8 ? 2 : 3) << granted;
    }
}

TEST(FanOut, RunsOnTheSystemsThreadsByDefault) {
    std::vector<Ran> ran(3);
    TFanOut::run(3, [&](int part) {
        Ran& r = ran[static_cast<std::size_t>(part)];
        r.on = std::this_thread::get_id();
        ++r.times;
    });
    EXPECT_EQ(ran[0].on, std::this_thread::get_id());
    // Parts 1 and 2 must report a thread id other than the caller's, which shows the default
    // starter really starts threads.
    EXPECT_NE(ran[1].on, std::this_thread::get_id());
    EXPECT_NE(ran[2].on, std::this_thread::get_id());
    for (const Ran& r : ran) EXPECT_EQ(r.times.load(), 1);
}

}  // namespace
