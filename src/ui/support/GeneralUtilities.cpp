/*
 * Wraps the message dialog and provides the interface's folder and file helpers: asking before
 * creating folders or overwriting files, free timestamped names, icons from the embedded
 * resources, and a recursive copy. CopyFolder counts the files first to size the progress bar,
 * then CopyTree walks the tree and hands each file to CopyOneFile, which asks about existing
 * targets and writes through CopyContents. The overwriteAll, skipAll and stop flags are passed by
 * reference through every level, so an answer given for one file holds for the rest of the copy.
 */
#include "ui/support/GeneralUtilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QWidget>
#include <climits>

#include "common/SafeFile.h"
#include "common/TimestampedName.h"
#include "ui/dialogs/AVMessageDlgForm.h"

// Resources of a static library have to be registered by hand; the name is the .qrc's.
static void RegisterResources() {
    // The lambda runs on the first call only, because a function-local static is initialised once;
    // later calls do nothing.
    static const bool registered = [] {
        Q_INIT_RESOURCE(varsolo);
        return true;
    }();
    (void)registered;
}

namespace {

QString Join(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// A dangling symbolic link counts as taken: exists() follows the link and says false, but the name
// is still in use.
bool NameTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Follows symbolic links, so a link to a file counts as a file and a link to a folder does not.
bool IsExistingFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// Copies through a temporary file beside the target, so a failed copy leaves any old target
// as it was.
bool CopyContents(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    TSafeFile out(target);
    if (!out.open()) return false;
    // Copies 64 KiB at a time; a failed read or write returns before commit.
    char buffer[1 << 16];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0) return false;
        if (got == 0) break;
        if (!out.write(buffer, got)) return false;
    }
    return out.commit();
}

const QDir::Filters kAllEntries =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

void CopyTree(const QString& sourceFolder, const QString& targetFolder, bool& overwriteAll,
              bool& skipAll, bool& stop, QLabel* status, QProgressBar* progress, QWidget* owner) {
    if (!QFileInfo(sourceFolder).isDir()) return;
    // Listed before the target exists, so a target inside the source is not copied into itself.
    const QFileInfoList entries = QDir(sourceFolder).entryInfoList(kAllEntries, QDir::NoSort);
    QDir().mkpath(targetFolder);
    for (const QFileInfo& entry : entries) {
        const QString source = Join(sourceFolder, entry.fileName());
        const QString target = Join(targetFolder, entry.fileName());
        if (entry.isDir()) {
            // Linked folders are not entered, which keeps a link back up the tree from looping; a
            // link to a file goes to CopyOneFile and is copied as content.
            if (!entry.isSymLink())
                CopyTree(source, target, overwriteAll, skipAll, stop, status, progress, owner);
        } else {
            CopyOneFile(source, target, overwriteAll, skipAll, stop, status, progress, owner);
        }
        // Each level returns as soon as stop is set, so an Abort ends the whole recursive copy
        // after the current entry.
        if (stop) return;
    }
}

}  // namespace

MessageResult AVMessageDlg(const QString& text, MessageKind kind, MessageButtons buttons,
                           QWidget* owner) {
    return AVMessageDlgForm().Execute(text, kind, buttons, MsgButton::None, owner);
}

MessageResult AVMessageDlgDefault(const QString& text, MessageKind kind, MessageButtons buttons,
                                  MessageButtons defaultButton, QWidget* owner) {
    return AVMessageDlgForm().Execute(text, kind, buttons, defaultButton, owner);
}

bool EnsureFolder(const QString& folder, QWidget* owner) {
    if (folder.isEmpty()) return false;
    if (QFileInfo(folder).isDir()) return true;
    const QString question =
        QStringLiteral("The directory ") + folder + QStringLiteral(" does not exist.  Create?");
    if (AVMessageDlg(question, MessageKind::Confirmation, MsgButton::Yes | MsgButton::No, owner) !=
        MsgResult::Yes)
        return false;
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

bool ConfirmFileWrite(const QString& path, bool askOverwrite, QWidget* owner) {
    // A bare file name has the folder ".", which exists, so only the overwrite question can
    // follow.
    if (!EnsureFolder(QFileInfo(path).path(), owner)) return false;
    if (!askOverwrite || !IsExistingFile(path)) return true;
    const QString question =
        QStringLiteral("The file ") + path + QStringLiteral(" already exists.  Overwrite?");
    return AVMessageDlg(question, MessageKind::Confirmation, MsgButton::Yes | MsgButton::No,
                        owner) == MsgResult::Yes;
}

bool MakeTimestampedPath(const QString& folder, const QString& prefix, const QString& extension,
                         QString& outPath) {
    return MakeTimestampedPathAt(folder, prefix, extension, QDateTime::currentDateTime(), outPath);
}

bool MakeTimestampedPathAt(const QString& folder, const QString& prefix, const QString& extension,
                           const QDateTime& now, QString& outPath) {
    outPath = TTimestampedName::firstClaimed(
        folder, prefix, extension, now,
        [](const QString& candidate) { return !NameTaken(candidate); });
    return !outPath.isEmpty();
}

QIcon LoadIconResource(const QString& name) {
    RegisterResources();
    QFile file(QStringLiteral(":/icons/") + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QPixmap pixmap;
    if (!pixmap.loadFromData(file.readAll())) return {};
    return QIcon(pixmap);
}

qint64 CountFiles(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return 0;
    qint64 count = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(kAllEntries, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // Counts by the same rules as CopyTree: linked folders are not entered, and every
            // other entry that is not a folder counts, links included.
            if (!entry.isSymLink()) count += CountFiles(Join(folder, entry.fileName()));
        } else {
            ++count;
        }
    }
    return count;
}

void CopyFolder(const QString& sourceFolder, const QString& targetFolder, bool& overwriteAll,
                bool& skipAll, bool& stop, QLabel* status, QProgressBar* progress, QWidget* owner) {
    if (!QFileInfo(sourceFolder).isDir()) return;
    if (progress) {
        // Set once for the whole tree, so the bar runs from start to end without jumping back.
        progress->setRange(0, static_cast<int>(qMin<qint64>(CountFiles(sourceFolder), INT_MAX)));
        progress->setValue(0);
    }
    CopyTree(sourceFolder, targetFolder, overwriteAll, skipAll, stop, status, progress, owner);
}

void CopyOneFile(const QString& sourceFile, const QString& targetFile, bool& overwriteAll,
                 bool& skipAll, bool& stop, QLabel* status, QProgressBar* progress,
                 QWidget* owner) {
    // A missing source, including a dangling link, returns before the bar moves, so such an entry
    // counted by CountFiles leaves the bar short of its end.
    if (!IsExistingFile(sourceFile)) return;
    if (status) status->setText(QStringLiteral("Copying ") + sourceFile);

    bool copy = true;
    if (IsExistingFile(targetFile)) {
        // skipAll is checked first, so with both flags set, existing files are kept.
        if (skipAll) {
            copy = false;
        } else if (!overwriteAll) {
            const QString question = QStringLiteral("The destation file ") + targetFile +
                                     QStringLiteral(" already exists. Overwrite?");
            const MessageResult answer =
                AVMessageDlg(question, MessageKind::Confirmation,
                             MsgButton::Yes | MsgButton::No | MsgButton::Abort |
                                 MsgButton::NoToAll | MsgButton::YesToAll,
                             owner);
            switch (answer) {
                case MsgResult::Yes:
                    break;
                case MsgResult::No:
                    copy = false;
                    break;
                case MsgResult::NoToAll:
                    copy = false;
                    skipAll = true;
                    break;
                case MsgResult::YesToAll:
                    overwriteAll = true;
                    break;
                default:  // Abort, or the dialog closed without an answer
                    copy = false;
                    stop = true;
                    break;
            }
        }
    }
    if (copy) CopyContents(sourceFile, targetFile);

    // The cap keeps the bar from passing its maximum on a direct call or when the range was
    // clamped.
    if (progress && progress->value() < progress->maximum())
        progress->setValue(progress->value() + 1);
    // Lets the label and the bar repaint between files; it also delivers any other pending events
    // while the copy runs.
    if (status || progress) QCoreApplication::processEvents();
}
