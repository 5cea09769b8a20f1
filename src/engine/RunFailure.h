#pragma once
// Why the engine refused a run or a data source: the message to show and the setting it is
// about, so that the caller can show it and put the focus there. The engine shows nothing.
#include <QString>

struct TRunFailure {
    enum class Field { None, PositionsPerTrial, Trials, PositionsFile, PerformanceFile, Chart };

    QString message;
    Field field = Field::None;
    // The data source gave no positions: shown without a default button, unlike the rest.
    bool emptySource = false;
    // Why, when the message alone does not say (e.g. "not a regular file"); for the command
    // line's second line, never shown by the window.
    QString detail;
};
