#include "RunOutcomeReporter.h"

#include "CliCommand.h"
#include "settings/MapSettingsForm.h"
#include "settings/SettingFile.h"

int TRunOutcomeReporter::reportFailure(TRunOutcome::Status status, const QString& message,
                                       const TMapSettingsForm& form, std::ostream& err) {
    if (status == TRunOutcome::Status::Refused) {
        err << message.toLocal8Bit().constData() << '\n';
        const QString focused = form.focusedControl();
        if (!focused.isEmpty()) {
            for (const TSettingKey& k : TSettingFile::keys()) {
                if (focused == QLatin1String(k.control)) {
                    err << "(setting " << k.key << ", now \""
                        << form.controlText(focused).toLocal8Bit().constData() << "\")\n";
                    break;
                }
            }
        }
        return CliExit::Refused;
    }
    err << "Run ended without results: "
        << (message.isEmpty() ? QByteArray("no reason given") : message.toLocal8Bit()).constData()
        << '\n';
    return CliExit::Silent;
}
