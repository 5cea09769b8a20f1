/*
 * Checks that TThreadsOption::read returns the given default when --threads is absent, the number
 * when it is a whole number inside the inclusive range [least, most], and nullopt for any other
 * text.
 */
#include <gtest/gtest.h>

#include <optional>

#include "SettingsArguments.h"
#include "ThreadsOption.h"

namespace {

TEST(ThreadsOption, TakesWholeNumbersWithinTheCommandsRangeOnly) {
    struct Case {
        const char* value;  // nullptr: --threads not given
        int least;
        int most;
        std::optional<int> expected;
    };
    // Both bounds are inclusive, and a value too large for 32 bits is refused along with
    // negatives, decimals, words and empty text.
    const Case cases[] = {
        {nullptr, 0, 1024, -1},      {"0", 0, 1024, 0},       {"1024", 0, 1024, 1024},
        {"1025", 0, 1024, {}},       {"-1", 0, 1024, {}},     {"two", 0, 1024, {}},
        {"", 0, 1024, {}},           {"2.5", 0, 1024, {}},    {"0", 1, 1000, {}},
        {"1", 1, 1000, 1},           {"1000", 1, 1000, 1000}, {"1001", 1, 1000, {}},
        {"4294967297", 1, 1000, {}},
    };
    for (const Case& c : cases) {
        QStringList args = {"settings.ini"};
        if (c.value) args << "--threads" << c.value;
        TSettingsArguments arguments;
        QString error;
        // Parsing has to succeed even for bad values like "two", because the range and format
        // checks belong to read, not to parse.
        ASSERT_TRUE(arguments.parse(args, {TThreadsOption::name()}, error)) << error.toStdString();
        // -1 is the default that read returns when the option is absent, which is what the first
        // case expects.
        EXPECT_EQ(TThreadsOption::read(arguments, c.least, c.most, -1), c.expected)
            << (c.value ? c.value : "absent") << " in " << c.least << ".." << c.most;
    }
}

}  // namespace
