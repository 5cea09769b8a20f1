/*
 * Recognises the compressed container by its magic and version and inflates its single zlib stream
 * into a file. decompressInto checks the header by name, opens the file again, checks it again,
 * skips the reserved bytes and hands the rest to inflateStream with a size limit;
 * decompressToTempFile first creates the file it inflates into. A failed write or flush throws
 * TTempFileError, while a cut or a whole stream both return true and differ only in *whole.
 */
#include "CompressedStringListFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "TempFileError.h"

namespace {

constexpr char kMagic[] = "CORVANTIS";
// The magic's length without its terminating NUL.
constexpr int kMagicSize = 9;
constexpr qint64 kInputPiece = 256 * 1024;
constexpr qint64 kOutputPiece = 256 * 1024;

// Whole: the stream end was reached. Cut: truncation, damage, the limit or a failed init.
// WriteFailed: out refused bytes.
enum class Inflation { Whole, Cut, WriteFailed };

// Inflates what follows the header into out, piece by piece; stops at the end of the stream,
// at the first error, at a failed write or at the limit.
Inflation inflateStream(QFile& in, QFile& out, qint64 limit) {
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    // A failed init counts as Cut, so the caller gets empty output, not an error.
    if (inflateInit(&zs) != Z_OK) return Inflation::Cut;
    const std::unique_ptr<unsigned char[]> input(new unsigned char[kInputPiece]);
    const std::unique_ptr<unsigned char[]> output(new unsigned char[kOutputPiece]);
    qint64 written = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        const qint64 got = in.read(reinterpret_cast<char*>(input.get()), kInputPiece);
        // When input runs out before Z_STREAM_END, status is not the end and the result is Cut.
        if (got <= 0) break;  // truncated
        zs.next_in = input.get();
        zs.avail_in = static_cast<uInt>(got);
        do {
            zs.next_out = output.get();
            zs.avail_out = static_cast<uInt>(kOutputPiece);
            status = inflate(&zs, Z_NO_FLUSH);
            // What came out before damage is found is kept.
            const bool damaged = status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR;
            const qint64 came = kOutputPiece - zs.avail_out;
            // Clamped to what the limit leaves: with limit 1000, written 900 and came 256,
            // produced is 100, and since 100 < 256 the inflation is cut.
            const qint64 produced = std::min<qint64>(came, limit - written);
            if (produced > 0 &&
                out.write(reinterpret_cast<const char*>(output.get()), produced) != produced) {
                inflateEnd(&zs);
                return Inflation::WriteFailed;
            }
            written += produced;
            // Output beyond the limit ends the inflation; reaching it exactly cuts nothing yet.
            if (damaged || produced < came) {
                inflateEnd(&zs);
                return Inflation::Cut;
            }
        } while (zs.avail_out == 0 && status != Z_STREAM_END);
    }
    inflateEnd(&zs);
    return status == Z_STREAM_END ? Inflation::Whole : Inflation::Cut;
}

[[noreturn]] void failedWrite(const QFile& out) {
    // Thrown as TTempFileError so that the extractor's Failure marks the temporary file, not the
    // source.
    throw TTempFileError("Cannot write the temporary file: " + out.errorString().toStdString());
}

}  // namespace

bool TCompressedStringListFile::checkCompressedHeader(const Header& header) {
    if (std::memcmp(header.data(), kMagic, kMagicSize) != 0) return false;
    // The version sits in bytes 9 to 12, little-endian.
    const auto* b = reinterpret_cast<const unsigned char*>(header.data()) + kMagicSize;
    const auto version = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
        static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    // Only the upper bound is checked.
    return version <= kMaxVersion;
}

bool TCompressedStringListFile::isCompressedStringListFile(const QString& fileName,
                                                           Header& header) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (file.read(header.data(), kHeaderSize) != kHeaderSize) return false;
    return checkCompressedHeader(header);
}

qint64 TCompressedStringListFile::inflationLimit(qint64 compressedSize) {
    constexpr qint64 kGiB = qint64(1) << 30;
    // At least 1 GiB: a 2 MiB file gets 2000 MiB.
    return std::max(kGiB, compressedSize * 1000);
}

bool TCompressedStringListFile::decompressToTempFile(const QString& fileName,
                                                     const QString& tempFileName,
                                                     std::unique_ptr<QFile>& tempFile,
                                                     qint64& inflatedSize, qint64 limit,
                                                     bool* whole) {
    inflatedSize = 0;
    if (whole) *whole = false;
    Header header;
    if (!isCompressedStringListFile(fileName, header)) return false;
    // tempFile is set before the open check, so the caller holds the QFile even when the throw
    // follows.
    tempFile = std::make_unique<QFile>(tempFileName);
    if (tempFileName.isEmpty() || !tempFile->open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw std::runtime_error("Cannot create file " + tempFileName.toStdString());
    return decompressInto(fileName, *tempFile, inflatedSize, limit, whole);
}

bool TCompressedStringListFile::decompressInto(const QString& fileName, QFile& out,
                                               qint64& inflatedSize, qint64 limit, bool* whole) {
    inflatedSize = 0;
    if (whole) *whole = false;
    Header header;
    if (!isCompressedStringListFile(fileName, header)) return false;

    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open file " + fileName.toStdString());

    // The file may have changed since the first look; a header that no longer passes leaves
    // the output empty.
    Inflation result = Inflation::Cut;
    // Rereading the header through in also leaves the read position at the reserved bytes.
    if (in.read(header.data(), kHeaderSize) == kHeaderSize && checkCompressedHeader(header)) {
        char reserved[4];
        // After these 4 bytes the stream starts at kStreamOffset.
        if (in.read(reserved, sizeof reserved) == sizeof reserved)
            result = inflateStream(in, out, limit > 0 ? limit : inflationLimit(in.size()));
    }
    if (result == Inflation::WriteFailed || !out.flush()) failedWrite(out);
    if (whole) *whole = result == Inflation::Whole;
    // Taken from out's size, which equals the bytes written because out starts empty.
    inflatedSize = out.size();
    // Rewound so that the caller reads from the start.
    out.seek(0);
    return true;
}
