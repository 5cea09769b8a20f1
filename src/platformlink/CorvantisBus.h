#pragma once
// Where the trading platform's automation server lives on the D-Bus session bus: its bus
// names, its application object and the interfaces of its objects (corvantis-automation.xml
// beside this file declares the members). Shared by the link and the stand-in platform.
#include <QLatin1String>

namespace CorvantisBus {
// Owned while the platform runs; the first is asked first.
inline constexpr QLatin1String CoreReady{"Corvantis.CoreReady"};
inline constexpr QLatin1String EODCoreReady{"Corvantis.EODCoreReady"};

inline constexpr QLatin1String AppPath{"/Corvantis/App"};
inline constexpr QLatin1String AppInterface{"Corvantis.App"};
inline constexpr QLatin1String FunctionWindowInterface{"Corvantis.FunctionWindow"};
inline constexpr QLatin1String SystemStatsInterface{"Corvantis.SystemStats"};

// The object path that stands for "no such object".
inline constexpr QLatin1String EmptyObject{"/"};

// The window kind of chart windows.
inline constexpr int ChartWindowKind = 4;

// How long one call may take before it counts as failed, in milliseconds.
inline constexpr int CallTimeoutMs = 5000;
}  // namespace CorvantisBus
