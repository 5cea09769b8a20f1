#include "asFastFileLoader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "CompressedStringListFile.h"
#include "TempFileError.h"
#include "TempFileUtilities.h"
#include "asFastLookupTable.h"

namespace {

constexpr char kZeroEntry[] = {1, 0, '0'};
constexpr char kOneEntry[] = {1, 0, '1'};

constexpr std::array<bool, 256> makeLineEnds() {
    std::array<bool, 256> ends{};
    ends['\r'] = ends['\n'] = ends['\0'] = true;
    return ends;
}
constexpr std::array<bool, 256> kLineEnd = makeLineEnds();

std::string_view entryText(const char* entry) {
    std::uint16_t length;
    std::memcpy(&length, entry, sizeof length);
    return {entry + sizeof length, length};
}

}  // namespace

TasFastFileLoader::TasFastFileLoader(const QString& fileName) {
    pool_.push_back(kZeroEntry);
    pool_.push_back(kOneEntry);

    // A device, pipe or folder has no end to read up to, or nothing to read.
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile())
        throw std::runtime_error("\"" + fileName.toStdString() + "\" is " +
                                 (info.isDir() ? "a folder" : "not a regular file"));

    TCompressedStringListFile::Header header;
    if (TCompressedStringListFile::isCompressedStringListFile(fileName, header)) {
        QFile temp;
        QString error;
        if (!TTempFileUtilities::openUnnamedTempFile(temp, error))
            throw TTempFileError(error.toStdString());
        qint64 textSize = 0;
        bool whole = false;
        if (TCompressedStringListFile::decompressInto(fileName, temp, textSize, 0, &whole)) {
            scan(temp, textSize, whole);
            return;
        }
    }
    if (!info.exists()) return;
    QFile plain(fileName);
    if (!plain.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open file " + fileName.toStdString());
    // Sized from the file itself as well, so that a large plain file keeps short probes.
    scan(plain, plain.size(), true);
}

TasFastFileLoader::~TasFastFileLoader() = default;

int TasFastFileLoader::slotCountFor(qint64 textSize) {
    const double lines = static_cast<double>(textSize / 50);
    double slots = 0;
    if (lines > 10000) slots = std::nearbyint(lines / (std::log2(lines) + 3));
    if (!(slots >= TasFastLookupTable::kDefaultSlotCount))
        return TasFastLookupTable::kDefaultSlotCount;
    return slots > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max() / 2
                                                       : static_cast<int>(slots);
}

int TasFastFileLoader::slotCountFor(qint64 textSize, std::string_view sample) {
    int slots = slotCountFor(textSize);
    if (sample.empty()) return slots;
    // Distinct keys, not lines: lines that repeat one key need a single slot. The keys of the
    // first kSampleLines lines are counted by their hashes in a small table, and the share of
    // the text those lines cover tells what the whole may hold.
    constexpr std::size_t kSampleLines = 32768;
    std::vector<std::uint32_t> seen(kSampleLines * 2, 0);
    std::size_t keys = 0;
    std::size_t lines = 0;
    const char* p = sample.data();
    const char* const end = p + sample.size();
    while (p < end && lines < kSampleLines) {
        const char* q = p;
        while (q < end && !kLineEnd[static_cast<unsigned char>(*q)]) ++q;
        const std::string_view line(p, static_cast<std::size_t>(q - p));
        p = q + 1;
        if (line.empty()) continue;
        ++lines;
        const std::uint32_t hash =
            std::max<std::uint32_t>(TasFastLookupTable::keyHash(line.substr(0, line.find('='))), 1);
        std::size_t i = hash % seen.size();
        while (seen[i] != 0 && seen[i] != hash) i = (i + 1) % seen.size();
        if (seen[i] == 0) {
            seen[i] = hash;
            ++keys;
        }
    }
    const std::size_t covered =
        std::min<std::size_t>(static_cast<std::size_t>(p - sample.data()), sample.size());
    // Room for every expected key with a quarter of the slots to spare, but never more index
    // than text: the sample only suggests what the rest holds, and the index grows when more
    // distinct keys come.
    const double expected = static_cast<double>(keys) *
                            static_cast<double>(std::max<qint64>(textSize, 1)) /
                            static_cast<double>(std::max<std::size_t>(covered, 1));
    const double wanted =
        std::min(expected * 1.4 + 1, static_cast<double>(textSize / kBytesPerSlot));
    if (wanted > slots) slots = wanted > 0x3FFFFFFF ? 0x3FFFFFFF : static_cast<int>(wanted);
    return slots;
}

void TasFastFileLoader::scan(QIODevice& text, qint64 textSize, bool wholeText) {
    textSize_ = 0;
    // 2 MB at a time; a smaller text needs no more than its own size.
    const qint64 bufferSize = std::clamp<qint64>(textSize + 1, 4096, kReadSize);
    const std::unique_ptr<char[]> buffer(new char[bufferSize]);
    // A line that spans two reads is gathered here; both are capped just past the limit.
    std::string key, value;
    key.reserve(kMaxFieldLength + 1);
    value.reserve(kMaxFieldLength + 1);
    bool seenEquals = false;
    bool carrying = false;

    const auto gather = [&](const char* from, const char* to) {
        if (!seenEquals) {
            const char* eq = static_cast<const char*>(std::memchr(from, '=', to - from));
            const char* keyEnd = eq ? eq : to;
            key.append(from,
                       std::min<std::size_t>(keyEnd - from, kMaxFieldLength + 1 - key.size()));
            if (!eq) return;
            seenEquals = true;
            from = eq + 1;
        }
        value.append(from, std::min<std::size_t>(to - from, kMaxFieldLength + 1 - value.size()));
    };

    for (;;) {
        flushLines();  // the pending lines point into the buffer about to be refilled
        lastKey_ = {};
        const qint64 got = text.read(buffer.get(), bufferSize);
        if (!index_)
            index_ = std::make_unique<TasFastLookupTable>(
                slotCountFor(textSize, std::string_view(buffer.get(), got > 0 ? got : 0)));
        if (got > 0) textSize_ += got;
        if (got <= 0) {
            // A whole text may end without a line end (a file written by hand or by another
            // tool); its last line is as good as the others. The last bytes of a damaged or
            // cut stream are more likely a line cut short, with a wrong value: not stored.
            if (got == 0 && wholeText && carrying) {
                queueLine(key, seenEquals ? std::string_view(value) : std::string_view());
                flushLines();
            }
            break;
        }
        const char* p = buffer.get();
        const char* const end = p + got;
        while (p < end) {
            const char* q = p;
            while (q < end && !kLineEnd[static_cast<unsigned char>(*q)]) ++q;
            if (q == end) {
                gather(p, q);
                carrying = true;
                break;
            }
            if (carrying) {
                gather(p, q);
                flushLines();
                queueLine(key, seenEquals ? std::string_view(value) : std::string_view());
                flushLines();  // the carried texts are reused for the next carried line
                lastKey_ = {};
                key.clear();
                value.clear();
                seenEquals = false;
                carrying = false;
            } else {
                const std::string_view line(p, q - p);
                const std::size_t eq = line.find('=');
                if (eq == std::string_view::npos)
                    queueLine(line, {});
                else
                    queueLine(line.substr(0, eq), line.substr(eq + 1));
            }
            p = q + 1;
        }
    }
}

void TasFastFileLoader::queueLine(std::string_view key, std::string_view value) {
    if (key.empty() || key.size() > kMaxFieldLength) return;
    // The same key as the line before adds nothing (the first occurrence counts); skipped
    // here, a text of one repeated line costs a comparison a line.
    if (key == lastKey_) return;
    lastKey_ = key;
    if (value.size() > kMaxFieldLength) value = value.substr(0, kMaxFieldLength);
    pendingKeys_[pendingCount_] = key;
    pendingValues_[pendingCount_] = value;
    if (++pendingCount_ == kBatch) flushLines();
}

void TasFastFileLoader::flushLines() {
    std::uint32_t hashes[kBatch];
    TasFastLookupTable::keyHashes(pendingKeys_, hashes, static_cast<std::size_t>(pendingCount_));
    for (int i = 0; i < pendingCount_; ++i) index_->prefetch(hashes[i]);
    for (int i = 0; i < pendingCount_; ++i)
        storeLine(pendingKeys_[i], pendingValues_[i], hashes[i]);
    pendingCount_ = 0;
}

void TasFastFileLoader::storeLine(std::string_view key, std::string_view value,
                                  std::uint32_t hash) {
    int candidate;
    if (value == "0")
        candidate = 0;
    else if (value == "1")
        candidate = 1;
    else if (pool_.size() < static_cast<std::size_t>(std::numeric_limits<int>::max()))
        candidate = static_cast<int>(pool_.size());
    else
        throw std::length_error("Too many values");

    // A repeated key keeps its first value; its own value is not kept.
    if (index_->add(key, hash, candidate) == candidate &&
        candidate == static_cast<int>(pool_.size())) {
        pool_.push_back(values_.storeCounted(value));
    }
    keyCount_ = index_->count();
}

std::string_view TasFastFileLoader::getValue(std::string_view key) const {
    return getValue(key, TasFastLookupTable::keyHash(key));
}

std::string_view TasFastFileLoader::getValue(std::string_view key, std::uint32_t hash) const {
    if (!index_) throw std::logic_error("The file does not exist: it has no keys");
    int entry;
    if (!index_->find(key, hash, entry) || entry < 0 ||
        static_cast<std::size_t>(entry) >= pool_.size())
        return {};
    return entryText(pool_[entry]);
}

void TasFastFileLoader::prefetch(std::uint32_t hash) const {
    if (index_) index_->prefetch(hash);
}

void TasFastFileLoader::prefetchKey(std::uint32_t hash) const {
    if (index_) index_->prefetchKey(hash);
}

std::size_t TasFastFileLoader::memoryUsage() const {
    std::size_t bytes = values_.bytesReserved() + pool_.size() * sizeof(const char*);
    if (index_) bytes += index_->memoryUsage();
    return bytes;
}
