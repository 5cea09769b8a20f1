/*
 * Turns a run that did not finish into lines on err and an exit status. A refusal gives Refused,
 * with the failure's detail and the focused setting when there are any. A cancelled run or any
 * other status gives Silent.
 */
#include "RunOutcomeReporter.h"

#include "CliCommand.h"
#include "settings/MapSettingsForm.h"
#include "settings/SettingFile.h"

// The length test counts the escaped text, so a value of tabs, each shown as \x09, is cut after 20
// of them; a plain 100-character value keeps 80 and gets "...".
QString TRunOutcomeReporter::quoted(const QString& value) {
    constexpr qsizetype kMaxShown = 80;
    QString shown;
    for (const QChar c : value) {
        if (shown.size() >= kMaxShown) {
            shown += QStringLiteral("...");
            break;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

int TRunOutcomeReporter::reportFailure(const TRunOutcome& outcome, const TMapSettingsForm& form,
                                       std::ostream& err) {
    if (outcome.status == TRunOutcome::Status::Refused) {
        err << outcome.message.toLocal8Bit().constData() << '\n';
        if (!outcome.failure.detail.isEmpty())
            err << '(' << outcome.failure.detail.toLocal8Bit().constData() << ")\n";
        // The focused control is looked up in TSettingFile::keys() to name its setting key; a
        // control not in that list adds no line.
        const QString focused = form.focusedControl();
        if (!focused.isEmpty()) {
            for (const TSettingKey& k : TSettingFile::keys()) {
                if (focused == QLatin1String(k.control)) {
                    err << "(setting " << k.key << ", now "
                        << quoted(form.controlText(focused)).toLocal8Bit().constData() << ")\n";
                    break;
                }
            }
        }
        return CliExit::Refused;
    }
    if (outcome.status == TRunOutcome::Status::Cancelled) {
        err << outcome.message.toLocal8Bit().constData() << '\n';
        return CliExit::Silent;
    }
    // Any status other than Refused or Cancelled lands here, with "no reason given" for an empty
    // message.
    err << "Run ended without results: "
        << (outcome.message.isEmpty() ? QByteArray("no reason given")
                                      : outcome.message.toLocal8Bit())
               .constData()
        << '\n';
    return CliExit::Silent;
}
