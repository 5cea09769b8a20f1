#include "PositionSource.h"

#include <QFileInfo>

#include "PlatformLink.h"
#include "common/NumberConversion.h"
#include "platformfiles/ClosedPositionExtractor.h"
#include "platformfiles/PositionsTextFile.h"
#include "settings/SettingsForm.h"

namespace {
bool refuse(TSettingsForm& form, const QString& text, const QString& focus, QString* shownMessage) {
    form.showMessage(text, MessageKind::Error, MsgButton::Abort, MsgButton::Abort);
    if (!focus.isEmpty()) form.focusAndSelect(focus);
    if (shownMessage) *shownMessage = text;
    return false;
}

struct FileSource {
    const char* edit;
    const char* emptyMessage;
    const char* missingMessage;
    const char* readMessage;
};

// Reads readers' results into a scratch list so that a failing reader cannot leave a
// partly filled list behind.
template <typename Reader>
bool loadFile(TSettingsForm& form, const FileSource& source, MyDoubleList& positions,
              QString* shownMessage, Reader read) {
    const QString edit = QLatin1String(source.edit);
    const QString name = form.controlText(edit).trimmed();
    if (name.isEmpty()) return refuse(form, QLatin1String(source.emptyMessage), edit, shownMessage);
    if (!QFileInfo(name).isFile())
        return refuse(form, QLatin1String(source.missingMessage), edit, shownMessage);
    MyDoubleList list;
    if (!read(name, list)) return refuse(form, QLatin1String(source.readMessage), {}, shownMessage);
    positions = std::move(list);
    return true;
}
}  // namespace

bool TPositionSource::loadSourcePositions(TSettingsForm& form, MyDoubleList& positions,
                                          double& sourceDays, TPlatformLink* platform,
                                          QString* shownMessage) {
    positions.clear();
    sourceDays = 0;

    if (form.isChecked(QStringLiteral("RB_Position_File"))) {
        static constexpr FileSource text{"Edit_PosFile", "Text File field is empty",
                                         "Text File specified does not exist",
                                         "Error reading position text file"};
        return loadFile(form, text, positions, shownMessage,
                        [](const QString& name, MyDoubleList& list) {
                            return TPositionsTextFile::load(name, list);
                        });
    }
    if (form.isChecked(QStringLiteral("RB_Position_SysPerformanceFile"))) {
        static constexpr FileSource performance{"Edit_SysPerformance",
                                                "System Performance File field is empty",
                                                "System Performance File specified does not exist",
                                                "Error reading system performance file"};
        double days = 0;
        const bool ok =
            loadFile(form, performance, positions, shownMessage,
                     [&days](const QString& name, MyDoubleList& list) {
                         return TClosedPositionExtractor::extractClosedPositions(name, list, days);
                     });
        if (ok) sourceDays = days;
        return ok;
    }
    if (form.isChecked(QStringLiteral("RB_CorvantisChartSystem"))) {
        const QString chart = form.controlText(QStringLiteral("Edit_Chart")).trimmed();
        const QString system = form.controlText(QStringLiteral("Edit_System")).trimmed();
        if (chart.isEmpty() && system.isEmpty())
            return refuse(form, QStringLiteral("Chart and System name are empty"),
                          QStringLiteral("Edit_Chart"), shownMessage);
        if (platform == nullptr || !platform->isCorvantisRunning())
            return refuse(form, QStringLiteral("Cannot obtain data when Corvantis is not running"),
                          {}, shownMessage);
        MyDoubleList list;
        double days = 0;
        if (!platform->getChartSystemPositions(chart, system, list, days))
            return refuse(form,
                          QStringLiteral("Error encountered while obtaining data from Corvantis"),
                          {}, shownMessage);
        positions = std::move(list);
        sourceDays = days;
        return true;
    }
    if (form.isChecked(QStringLiteral("RB_Position_StaticModel")))
        return buildStaticModelPositions(form, positions, shownMessage);
    return true;
}

bool TPositionSource::buildStaticModelPositions(TSettingsForm& form, MyDoubleList& positions,
                                                QString* shownMessage) {
    positions.clear();
    qint32 winners = 0;
    if (!TNumberConversion::strToInt(form.controlText(QStringLiteral("Edit_Winners")), winners) ||
        winners < 0 || winners > 100)
        return refuse(form, QStringLiteral("Winning Percentage must be integer from 0 to 100"), {},
                      shownMessage);
    qint32 losers = 0;
    if (!TNumberConversion::strToInt(form.controlText(QStringLiteral("Edit_Losers")), losers) ||
        losers < 0 || losers > 100)
        return refuse(form, QStringLiteral("Losing Percentage must be integer from 0 to 100"), {},
                      shownMessage);
    double win = 0;
    if (!TNumberConversion::strToReal(form.controlText(QStringLiteral("Edit_WinningAmount")),
                                      win) ||
        !(win > 0))
        return refuse(form, QStringLiteral("Winning Amount must be real number"), {}, shownMessage);
    double loss = 0;
    if (!TNumberConversion::strToReal(form.controlText(QStringLiteral("Edit_LosingAmount")),
                                      loss) ||
        !(loss > 0))
        return refuse(form, QStringLiteral("Losing Amount must be real number"), {}, shownMessage);
    if (winners + losers > 100 || winners + losers == 0)
        return refuse(
            form, QStringLiteral("Sum of Winning and Losing Percentage cannot be greater than 100"),
            {}, shownMessage);

    positions.reserve(100);
    positions.insert(positions.end(), static_cast<std::size_t>(winners), win);
    positions.insert(positions.end(), static_cast<std::size_t>(losers), -loss);
    positions.insert(positions.end(), static_cast<std::size_t>(100 - winners - losers), 0.0);
    return true;
}
