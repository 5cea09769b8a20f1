// Feeds arbitrary bytes to the system performance file reader as a plain keyed text, as a
// container around them and as a container whose stream they are, then reads the model and
// extracts the closed positions. Any crash, sanitizer report, leak, hang or runaway
// allocation is a finding; so is a temporary file left behind, and so is a peak of live heap
// beyond 64 bytes per byte of keyed text (the plain or inflated text) plus 64 MB.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "FuzzHeapPeak.h"
#include "platformfiles/ClosedPositionExtractor.h"
#include "platformfiles/asFastFileLoader.h"
#include "platformfiles/asTradingSystemData.h"
#include "support/PerformanceFileWriter.h"

namespace {

QTemporaryDir* workDir = nullptr;

QString tempFolder() { return workDir->filePath(QStringLiteral("tmp")); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    workDir = new QTemporaryDir();
    QDir().mkpath(tempFolder());
    setenv("TMPDIR", tempFolder().toLocal8Bit().constData(), 1);
    TFuzzHeapPeak::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    QByteArray bytes;
    switch (data[0] % 3) {
        case 0:
            bytes = QByteArray(rest.data(), static_cast<qsizetype>(rest.size()));
            break;
        case 1:
            bytes = TPerformanceFileWriter::container(rest, 1012, 1);
            break;
        default:
            bytes = TPerformanceFileWriter::container("", static_cast<std::int32_t>(data[0]) - 200)
                        .left(17);
            bytes.append(rest.data(), static_cast<qsizetype>(rest.size()));
            break;
    }
    const QString file = workDir->filePath(QStringLiteral("input.perf"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        out.write(bytes);
    }

    TFuzzHeapPeak::start();
    MyDoubleList positions;
    double days = -1;
    const bool ok = TClosedPositionExtractor::extractClosedPositions(file, positions, days);
    if (!ok && (!positions.empty() || days != -1))
        std::abort();  // a failed extraction must leave an empty list and the days untouched

    std::int64_t textBytes = static_cast<std::int64_t>(bytes.size());
    try {
        const TasFastFileLoader loader(file);
        textBytes = std::max<std::int64_t>(textBytes, loader.textSize());
        TasTradingSystemData model;
        model.readFromLoader(loader);
        model.computeDaysSpanned();
        std::size_t closed = 0;
        for (int slot = 0; slot < model.closedPositions.slotCount(); ++slot)
            closed += static_cast<std::size_t>(model.closedPositions.getList(slot)->count());
        if (ok && closed != positions.size()) std::abort();
        if (closed > static_cast<std::size_t>(loader.keyCount()))
            std::abort();  // more items than the file has keys
    } catch (const std::exception&) {
        if (ok) std::abort();  // the extraction succeeded on the same file
    }

    if (!QDir(tempFolder()).isEmpty()) std::abort();  // a temporary file outlived its load
    if (!TFuzzHeapPeak::withinBound(textBytes)) {
        std::fprintf(stderr, "peak heap %lld bytes for %lld bytes of text\n",
                     static_cast<long long>(TFuzzHeapPeak::peak()),
                     static_cast<long long>(textBytes));
        std::abort();
    }
    return 0;
}
