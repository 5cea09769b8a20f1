#pragma once
// Converts a system performance file into a positions text file: what the window's Tool-menu
// import does once its two file dialogs are answered, and what "varsolo-cli convert" does.
// Returns a result value; shows nothing, throws nothing.
#include <QString>

class TPerformanceFileImport {
  public:
    struct Result {
        bool ok = true;
        QString message;  // the import command's message when not ok
        QString detail;   // why, when the message alone does not say; may be empty
    };

    static constexpr const char* ReadError =
        "Errors encountered while reading system performance file";
    static constexpr const char* WriteError = "Errors encountered while writing position data";

    // Reads the closed positions of source and writes them to target (replacing it). A
    // source that cannot be read leaves target untouched. A source that is not a regular
    // file is refused before it is read; a missing or unusable temporary folder gives its own
    // message instead of blaming the source.
    static Result run(const QString& sourceFile, const QString& targetFile);

    // The open dialog's start: the folder of the edit's text when it is not empty and exists,
    // else the data folder when it exists, else the program's folder; and the file name part
    // of the edit's text (untrimmed).
    static QString sourceDialogFolder(const QString& editText, const QString& dataFolder,
                                      const QString& programFolder);
    static QString sourceDialogFileName(const QString& editText);
};
