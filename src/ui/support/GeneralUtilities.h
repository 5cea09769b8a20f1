#pragma once
// Entry operations of the message dialog and the file and folder helpers of the user
// interface. Paths use "/". Nothing here throws; failures come back as values.
#include <QDateTime>
#include <QIcon>
#include <QString>

#include "common/MessageTypes.h"

class QLabel;
class QProgressBar;
class QWidget;

// Shows the message dialog near owner (may be null) and blocks until it closes. The first
// shown button gets the focus.
MessageResult AVMessageDlg(const QString& text, MessageKind kind, MessageButtons buttons,
                           QWidget* owner);
// The same, with defaultButton (one MsgButton bit) focused when the dialog opens.
MessageResult AVMessageDlgDefault(const QString& text, MessageKind kind, MessageButtons buttons,
                                  MessageButtons defaultButton, QWidget* owner);

// True when folder exists; otherwise asks whether to create it (with its missing parents) and
// returns whether it now exists. No or a failed creation give false.
bool EnsureFolder(const QString& folder, QWidget* owner);

// False when the file's folder is missing and not created; with askOverwrite, false when the
// file exists and the user does not answer Yes; true otherwise. Writes nothing.
bool ConfirmFileWrite(const QString& path, bool askOverwrite, QWidget* owner);

// Finds folder/prefix_yymmdd_hhnnss_NN[.extension] (NN 01..99) naming nothing that exists,
// using the current local time taken once. False, with outPath empty, when all 99 exist.
bool MakeTimestampedPath(const QString& folder, const QString& prefix, const QString& extension,
                         QString& outPath);
// The same with the time given.
bool MakeTimestampedPathAt(const QString& folder, const QString& prefix, const QString& extension,
                           const QDateTime& now, QString& outPath);

// The icon stored in the program's resources under name (e.g. "ICON_MTWARNING"); a null icon
// when there is none.
QIcon LoadIconResource(const QString& name);

// Files in folder and all its sub-folders, hidden ones included; 0 for a missing folder.
// Symbolic links to folders are not followed.
qint64 CountFiles(const QString& folder);

// Copies the tree under sourceFolder into targetFolder (created with its parents). The three
// flags are shared by the whole copy: overwriteAll copies over existing files without asking,
// skipAll keeps them without asking, stop ends the copy after the current entry. Questions go
// to owner through the message dialog; status and progress may be null. Failures to copy a
// file are skipped.
void CopyFolder(const QString& sourceFolder, const QString& targetFolder, bool& overwriteAll,
                bool& skipAll, bool& stop, QLabel* status, QProgressBar* progress, QWidget* owner);
// Copies one file with the same flags and questions as CopyFolder.
void CopyOneFile(const QString& sourceFile, const QString& targetFile, bool& overwriteAll,
                 bool& skipAll, bool& stop, QLabel* status, QProgressBar* progress, QWidget* owner);
