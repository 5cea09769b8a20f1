/*
 * Builds a performance file in memory for tests. It writes one key=value line per add call, with
 * real values given a leading '@', and whole position records and closed-position tables built
 * from those lines. The text is then written as plain text, or as a container: a 17-byte header
 * followed by zlib-compressed text. compressFile builds the same kind of container by streaming an
 * existing plain file through deflate in 1 MiB pieces. Each write goes through QSaveFile, so a
 * failure leaves the target file unchanged.
 */
#include "PerformanceFileWriter.h"

#include <zlib.h>

#include <QFile>
#include <QSaveFile>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The header is the 9 magic bytes, then the version in little-endian order, then 4 zero bytes, 17
// bytes in all. For example, version 3 appends 03 00 00 00. A negative version is written as its
// two's-complement bytes.
QByteArray headerBytes(std::int32_t version) {
    QByteArray header("CORVANTIS");
    const auto v = static_cast<std::uint32_t>(version);
    for (int shift = 0; shift < 32; shift += 8)
        header.append(static_cast<char>((v >> shift) & 0xFF));
    header.append(4, '\0');
    return header;
}

}  // namespace

// Every line ends with lineEnd_, and each add returns *this so that calls can be chained.
TPerformanceFileWriter& TPerformanceFileWriter::add(std::string_view key, std::string_view value) {
    text_ += key;
    text_ += '=';
    text_ += value;
    text_ += lineEnd_;
    return *this;
}

TPerformanceFileWriter& TPerformanceFileWriter::addReal(std::string_view key, double value) {
    return add(key, fixedNotation(value));
}

TPerformanceFileWriter& TPerformanceFileWriter::addInt(std::string_view key, long long value) {
    return add(key, std::to_string(value));
}

TPerformanceFileWriter& TPerformanceFileWriter::addLine(std::string_view line) {
    text_ += line;
    text_ += lineEnd_;
    return *this;
}

// Writes one line for each newline-separated part. "a\n\nb" gives "a", "" and "b", while a
// trailing newline and an empty description add no line.
TPerformanceFileWriter& TPerformanceFileWriter::addDescription(std::string_view description) {
    while (!description.empty()) {
        const std::size_t end = description.find('\n');
        addLine(description.substr(0, end));
        if (end == std::string_view::npos) break;
        description.remove_prefix(end + 1);
    }
    return *this;
}

// Whole values below 1e15 are written in fixed notation without a fraction, e.g. 100.0 gives
// "@100". Other values use the shortest text that reads back to the same double, e.g. 0.5 gives
// "@0.5".
std::string TPerformanceFileWriter::fixedNotation(double value) {
    char buffer[64];
    // Whole numbers read best without an exponent.
    const bool whole = value == std::floor(value) && std::fabs(value) < 1e15;
    const auto result =
        whole ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(1, '@');
    text.append(buffer, result.ptr);
    return text;
}

TPerformanceFileWriter& TPerformanceFileWriter::addPosition(const std::string& prefix,
                                                            const ClosedPosition& p) {
    // Every key is the prefix followed by the field name, so one prefix groups the fields of one
    // position.
    const auto key = [&](const char* name) { return prefix + name; };
    const double entryPrice = 100.0;
    // The entry price is fixed at 100, and the exit price is chosen so that the price move times
    // the size equals the profit. A long position with profit 50 and size 10 exits at 105, and a
    // short one at 95. A size of 0 is divided as 1.
    const double exitPrice =
        entryPrice + (p.isLong ? 1 : -1) * p.profit / (p.size != 0 ? p.size : 1);
    addInt(key("Position_CurrentSize"), 0);
    addReal(key("Position_CurrentCost"), 0);
    addReal(key("Position_CurrentPL"), 0);
    addReal(key("Position_CurrentWorstPL"), 0);
    addInt(key("Position_IsLong"), p.isLong ? 1 : 0);
    addReal(key("Position_EntryPrice"), entryPrice);
    addInt(key("Position_EntrySize"), p.size);
    addInt(key("Position_EntryBar"), 0);
    addReal(key("Position_EntryDateTime"), p.entry);
    addInt(key("Position_EntryTransId"), 0);
    addInt(key("Position_AccumEntrySize"), p.size);
    addReal(key("Position_AvgEntryPrice"), entryPrice);
    addReal(key("Position_LastExitPrice"), exitPrice);
    addInt(key("Position_LastExitSize"), p.size);
    addInt(key("Position_LastExitBar"), 0);
    addReal(key("Position_LastExitDateTime"), p.exit);
    addInt(key("Position_LastExitTransId"), 0);
    addInt(key("Position_AccumExitSize"), p.size);
    addReal(key("Position_AvgExitPrice"), exitPrice);
    addInt(key("Position_PartialExit"), 0);
    addInt(key("Position_PriceLevelRecorded"), 0);
    addReal(key("Position_BestPriceLevel"), 0);
    addReal(key("Position_WorstPriceLevel"), 0);
    addInt(key("Position_BestPriceBar"), 0);
    addInt(key("Position_WorstPriceBar"), 0);
    addInt(key("Position_MaxSize"), p.size);
    addInt(key("Position_NumEntries"), 1);
    addInt(key("Position_NumExits"), 1);
    addReal(key("Position_PosProfit"), p.profit);
    addReal(key("Position_PosComm"), p.commission);
    // Best and worst profit are taken from the final profit alone: a gain is the best and a loss
    // is the worst, and the other is 0.
    addReal(key("Position_PosBestProfit"), p.profit > 0 ? p.profit : 0);
    addReal(key("Position_PosWorstProfit"), p.profit < 0 ? p.profit : 0);
    add(key("Position_TimeFrame"), "Daily");
    addInt(key("Position_TimePeriod"), 1);
    add(key("Position_Symbol"), p.symbol);
    return *this;
}

// Writes the slot count first, then each slot's list count and its positions. Keys look like
// ClosedPositionsTableItem_0_ClosedPositionsListItem_1_Position_Symbol.
TPerformanceFileWriter& TPerformanceFileWriter::addClosedPositionTable(
    const std::vector<std::vector<ClosedPosition>>& slots) {
    addInt("ClosedPositionsTableCount", static_cast<long long>(slots.size()));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::string slot = "ClosedPositionsTableItem_" + std::to_string(i) + "_";
        addInt(slot + "ClosedPositionsListCount", static_cast<long long>(slots[i].size()));
        for (std::size_t j = 0; j < slots[i].size(); ++j)
            addPosition(slot + "ClosedPositionsListItem_" + std::to_string(j) + "_", slots[i][j]);
    }
    return *this;
}

QByteArray TPerformanceFileWriter::container(std::string_view text, std::int32_t version,
                                             int level) {
    QByteArray bytes = headerBytes(version);
    // compressBound gives the largest size the output can need, and compress2 lowers size to the
    // bytes it actually wrote.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<Bytef> stream(size);
    if (compress2(stream.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), level) != Z_OK)
        return {};
    bytes.append(reinterpret_cast<const char*>(stream.data()), static_cast<qsizetype>(size));
    return bytes;
}

bool TPerformanceFileWriter::writePlain(const QString& fileName) const {
    // QSaveFile writes to a temporary file and only replaces fileName on commit, so a short write
    // leaves the old file in place.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const auto size = static_cast<qint64>(text_.size());
    return file.write(text_.data(), size) == size && file.commit();
}

bool TPerformanceFileWriter::writeContainer(const QString& fileName, std::int32_t version) const {
    const QByteArray bytes = container(text_, version);
    QSaveFile file(fileName);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly)) return false;
    return file.write(bytes) == bytes.size() && file.commit();
}

bool TPerformanceFileWriter::compressFile(const QString& plainFile, const QString& containerFile,
                                          std::int32_t version, int level) {
    QFile in(plainFile);
    QSaveFile out(containerFile);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return false;
    // The header is written first, and anything other than all 17 bytes aborts before any
    // compressed data.
    if (out.write(headerBytes(version)) != 17) return false;
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (deflateInit(&zs, level) != Z_OK) return false;
    constexpr qint64 kPiece = 1 << 20;
    std::vector<char> input(kPiece);
    std::vector<Bytef> output(kPiece);
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        const qint64 got = in.read(input.data(), kPiece);
        if (got < 0) {
            ok = false;
            break;
        }
        // A read shorter than 1 MiB marks the last piece. A file whose size is an exact multiple
        // of 1 MiB ends with a read of zero bytes, which finishes the stream with no input.
        flush = got < kPiece ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = reinterpret_cast<Bytef*>(input.data());
        zs.avail_in = static_cast<uInt>(got);
        // Calls deflate again while the output buffer comes back full, because a full buffer means
        // more output may be waiting.
        do {
            zs.next_out = output.data();
            zs.avail_out = static_cast<uInt>(kPiece);
            deflate(&zs, flush);
            const qint64 produced = kPiece - zs.avail_out;
            if (out.write(reinterpret_cast<const char*>(output.data()), produced) != produced)
                ok = false;
        } while (ok && zs.avail_out == 0);
    }
    // The deflate state is released on every path that got past deflateInit, including a failed
    // read or write.
    deflateEnd(&zs);
    return ok && out.commit();
}
