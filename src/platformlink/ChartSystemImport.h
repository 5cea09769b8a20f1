#pragma once
// Saves the positions of a chart and system of the running platform as a positions text file:
// what the window's Tool-menu import does once its selector and save dialog are answered, and
// what "varsolo-cli import" does. Returns a result value; shows nothing, throws nothing.
#include <QString>

class TPlatformLink;

class TChartSystemImport {
  public:
    struct Result {
        bool ok = true;
        QString message;  // the import command's message when not ok
    };

    static constexpr const char* NotRunning = "Cannot obtain data when Corvantis is not running";
    static constexpr const char* ReadError = "Errors encountered while reading chart system data";
    static constexpr const char* WriteError = "Errors encountered while writing position data";

    // Reads the positions (chart and system as given, not trimmed) and writes them to target,
    // replacing it; a system without positions writes an empty file. A failed read leaves
    // target untouched. Does not ask whether the platform runs: an absent platform fails the
    // read.
    static Result run(TPlatformLink& platform, const QString& chart, const QString& system,
                      const QString& targetFile);
};
