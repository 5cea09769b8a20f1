#pragma once
// Reads a system performance file, plain or in a compressed container, into an in-memory
// store of key/value pairs with a case-insensitive hashed index. Owns everything it holds;
// read-only after construction. A container is inflated into an unnamed temporary file that
// the system deletes when the constructor returns or the process ends, however it ends.
// Memory follows the distinct keys found, never the size a container claims.
//
// The constructor throws std::runtime_error when the file exists but is not a regular file or
// cannot be opened, and TTempFileError (a std::runtime_error) when the temporary file cannot
// be created or written (a full folder fails the load instead of cutting the text). A file
// that does not exist gives a loader without a key index, on which getValue throws
// std::logic_error.
//
// Lines end at CR, LF or NUL; the key is what precedes the first "=", the value what follows.
// The first occurrence of a key counts. A key longer than 1024 bytes drops its line; a longer
// value is cut to 1024 bytes. A last line without a line end is stored when the text is whole
// (a plain file, or a container whose stream ended whole), and not when a damaged or
// truncated container cut the text short.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "ByteArena.h"

class QIODevice;
class TasFastLookupTable;

class TasFastFileLoader {
  public:
    static constexpr std::size_t kMaxFieldLength = 1024;
    static constexpr qint64 kReadSize = 2 * 1024 * 1024;
    // The index is sized ahead for at most one slot (16 bytes) per this many bytes of text.
    static constexpr qint64 kBytesPerSlot = 16;

    explicit TasFastFileLoader(const QString& fileName);
    ~TasFastFileLoader();
    TasFastFileLoader(const TasFastFileLoader&) = delete;
    TasFastFileLoader& operator=(const TasFastFileLoader&) = delete;

    // The stored value, or an empty text for an absent key. The view lives as long as the
    // loader.
    std::string_view getValue(std::string_view key) const;
    // The same with the key's hash (TasFastLookupTable::keyHash) already computed.
    std::string_view getValue(std::string_view key, std::uint32_t hash) const;
    // Asks the processor to fetch the index slot of a key hash ahead of a lookup.
    void prefetch(std::uint32_t hash) const;
    void prefetchKey(std::uint32_t hash) const;

    bool hasKeyIndex() const { return index_ != nullptr; }
    int keyCount() const { return keyCount_; }
    // Value pool entries, the shared "0" and "1" included.
    int valueCount() const { return static_cast<int>(pool_.size()); }
    // Bytes held by the store: values, pool and key index.
    std::size_t memoryUsage() const;
    // Bytes of keyed text read: the plain file's or the inflated text's.
    qint64 textSize() const { return textSize_; }

    // Index slots for a text of that many bytes (about 50 bytes a line); at least 2017.
    static int slotCountFor(qint64 textSize);
    // The same, raised to hold every distinct key expected from a sample of the text with a
    // quarter of the slots to spare, up to one slot per kBytesPerSlot bytes.
    static int slotCountFor(qint64 textSize, std::string_view sample);

  private:
    // Builds the key index after the first read and stores every line; the last line
    // without a line end only when wholeText.
    void scan(QIODevice& text, qint64 textSize, bool wholeText);
    // Lines wait in a small batch so that the index slots they need are fetched from memory
    // while the lines before them are stored; they are stored in file order.
    static constexpr int kBatch = 16;
    void queueLine(std::string_view key, std::string_view value);
    void flushLines();
    void storeLine(std::string_view key, std::string_view value, std::uint32_t hash);

    std::string_view pendingKeys_[kBatch];
    std::string_view pendingValues_[kBatch];
    int pendingCount_ = 0;
    std::string_view lastKey_;  // the key of the last line queued, while its text lives

    std::unique_ptr<TasFastLookupTable> index_;
    std::deque<const char*> pool_;  // each entry: 2-byte length, then the bytes
    TByteArena values_;
    int keyCount_ = 0;
    qint64 textSize_ = 0;
};
