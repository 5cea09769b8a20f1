/*
 * Runs the import in two steps, reading positions from the platform and then saving them, and maps
 * each failed step to its fixed message. A default-built Result means success.
 */
#include "ChartSystemImport.h"

#include "engine/PlatformLink.h"
#include "platformfiles/PositionsTextFile.h"

TChartSystemImport::Result TChartSystemImport::run(TPlatformLink& platform, const QString& chart,
                                                   const QString& system,
                                                   const QString& targetFile) {
    MyDoubleList positions;
    double days = 0;
    if (!platform.getChartSystemPositions(chart, system, positions, days))
        return {false, QLatin1String(ReadError)};
    if (!TPositionsTextFile::save(targetFile, positions)) return {false, QLatin1String(WriteError)};
    return {};
}
