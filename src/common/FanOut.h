#pragma once
// Runs the parts of a job side by side and waits for all of them: part 0 on the calling
// thread, parts 1 .. parts - 1 on threads of their own. When the system refuses a thread
// (std::system_error, or std::bad_alloc for its state) no further thread is asked for, and the
// parts left without one run on the calling thread after part 0, in order: every part runs
// exactly once, whatever the system allows. A part that throws ends only itself; once every
// part has ended, the exception of the lowest-numbered part that threw is rethrown on the
// calling thread and the others are dropped. Throws std::bad_alloc before any part runs when
// not even the bookkeeping (one pointer per part) is to be had.
#include <cstddef>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

class TFanOut {
  public:
    // How a part's thread is started: a std::thread of the system's. A test passes its own to
    // have threads refused.
    struct SystemThreads {
        template <typename Body>
        std::thread operator()(Body&& body) const {
            return std::thread(std::forward<Body>(body));
        }
    };

    // work(part) for part 0 .. parts - 1, where fewer than 1 part counts as 1. start(body)
    // returns a std::thread running body, or throws as std::thread's constructor does.
    template <typename Work, typename Start = SystemThreads>
    static void run(int parts, const Work& work, const Start& start = Start()) {
        const std::size_t count = parts > 1 ? static_cast<std::size_t>(parts) : 1;
        std::vector<std::exception_ptr> failures(count);
        const auto runPart = [&work, &failures](std::size_t part) {
            try {
                work(static_cast<int>(part));
            } catch (...) {
                failures[part] = std::current_exception();
            }
        };
        std::vector<std::thread> helpers;
        std::size_t started = 1;
        try {
            helpers.reserve(count - 1);
            for (; started < count; ++started)
                helpers.push_back(start([&runPart, started] { runPart(started); }));
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
        runPart(0);
        for (std::size_t part = started; part < count; ++part) runPart(part);
        for (std::thread& helper : helpers) helper.join();
        for (const std::exception_ptr& failure : failures)
            if (failure) std::rethrow_exception(failure);
    }
};
