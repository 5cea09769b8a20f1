#pragma once
// The compressed container of a system performance file: "CORVANTIS", a 32-bit little-endian
// version (accepted up to 1012), 4 reserved bytes, then one zlib stream holding the keyed text.
#include <QFile>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class TCompressedStringListFile {
  public:
    static constexpr int kHeaderSize = 13;
    static constexpr int kStreamOffset = 17;
    static constexpr std::int32_t kMaxVersion = 1012;
    using Header = std::array<char, kHeaderSize>;

    static bool checkCompressedHeader(const Header& header);
    // True when the file exists, its first 13 bytes can be read and they pass the check.
    static bool isCompressedStringListFile(const QString& fileName, Header& header);

    // Inflates the container into tempFileName and hands that file back open, rewound, in
    // tempFile (the caller closes and deletes it). False, with size 0 and nothing created,
    // when the file is not a container. A damaged or truncated stream ends the inflation
    // silently with what came out before the damage; so does output beyond
    // max(1 GiB, 1000 x the file's size), which only a hostile stream produces.
    // Throws std::runtime_error when the input cannot be opened or the temporary file
    // cannot be created. A limit of 0 or less stands for inflationLimit(the file's size).
    // whole, when given, tells whether the stream ended whole and all of it was written, so
    // that the text's last bytes are the end of the keyed text and not the cut of a damage.
    // A write to the temporary file that fails (a full folder) throws TTempFileError: the
    // text would be cut short without a sign of it.
    static bool decompressToTempFile(const QString& fileName, const QString& tempFileName,
                                     std::unique_ptr<QFile>& tempFile, qint64& inflatedSize,
                                     qint64 limit = 0, bool* whole = nullptr);
    // The same into out, a file already open for reading and writing (and empty), which is
    // left open, rewound.
    static bool decompressInto(const QString& fileName, QFile& out, qint64& inflatedSize,
                               qint64 limit = 0, bool* whole = nullptr);

    static qint64 inflationLimit(qint64 compressedSize);
};
