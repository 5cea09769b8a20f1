#pragma once
// Lets a test stream a control name (a Ctl:: constant, a QLatin1String) into a failure message,
// and gtest print one in a failed comparison, as the text it holds.
#include <QLatin1String>
#include <ostream>
#include <string_view>

inline std::ostream& operator<<(std::ostream& out, QLatin1String text) {
    return out << std::string_view(text.data(), static_cast<std::size_t>(text.size()));
}
