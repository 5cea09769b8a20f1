// Feeds arbitrary bytes to the positions text reader with a full stop and with a comma as the
// decimal separator, then checks that whatever it read survives the writer: every value read
// is finite, and the writer's text of it reads back to within the writer's 15 digits. A peak of
// live heap beyond 64 bytes per byte of input plus 64 MB is a finding too.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzHeapPeak.h"
#include "platformfiles/PositionsTextFile.h"

namespace {

QTemporaryDir* workDir = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    workDir = new QTemporaryDir();
    TFuzzHeapPeak::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString file = workDir->filePath(QStringLiteral("positions.txt"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        TFuzzHeapPeak::start();
        MyDoubleList positions;
        if (!TPositionsTextFile::load(file, positions, separator))
            std::abort();  // an existing readable file always loads
        std::size_t lines = 1;
        for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n' || data[i] == '\r';
        if (positions.size() > lines) std::abort();
        if (!TFuzzHeapPeak::withinBound(static_cast<std::int64_t>(size))) std::abort();
        for (const double value : positions) {
            if (!std::isfinite(value)) std::abort();
            double back = 0;
            const QString text = TPositionsTextFile::formatValue(value, separator);
            if (!TPositionsTextFile::parseValue(text, separator, back)) std::abort();
            if (std::fabs(back - value) > std::fabs(value) * 1e-14) std::abort();
        }
    }
    // The number reader on arbitrary text, blanks and control characters included.
    double direct = 0;
    (void)TPositionsTextFile::parseValue(
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
        QLatin1Char('.'), direct);
    return 0;
}
