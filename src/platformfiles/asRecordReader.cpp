/*
 * Builds each key from the reader's prefix and the field's name, looks its text up in the loader
 * and decodes it with TValueDecoder and the reader's separator. Item readers extend the prefix and
 * share the loader and budget. prepare queues expected names with precomputed keys and hashes, and
 * text uses that queue only while the names asked for match it in order.
 */
#include "asRecordReader.h"

#include <algorithm>

#include "ValueDecoder.h"
#include "asFastFileLoader.h"
#include "asFastLookupTable.h"
#include "asItemBudget.h"
#include "common/DecimalSeparator.h"

TasRecordReader::TasRecordReader(const TasFastFileLoader& loader, TasItemBudget& budget,
                                 std::string prefix)
    : TasRecordReader(loader, budget, std::move(prefix), TDecimalSeparator::systemByte()) {}

TasRecordReader::TasRecordReader(const TasFastFileLoader& loader, TasItemBudget& budget,
                                 std::string prefix, char separator)
    : loader_(loader), budget_(budget), prefix_(std::move(prefix)), separator_(separator) {
    key_.reserve(prefix_.size() + 64);
}

TasRecordReader TasRecordReader::item(std::string_view itemKey, int i) const {
    // E.g. prefix "TradeAnalysisItem_2_", itemKey "TASeriesItem_" and i 0 give
    // "TradeAnalysisItem_2_TASeriesItem_0_"; the separator carries over and the new reader starts
    // with nothing prepared.
    std::string prefix = prefix_;
    prefix += itemKey;
    prefix += std::to_string(i);
    prefix += '_';
    return TasRecordReader(loader_, budget_, std::move(prefix), separator_);
}

std::string TasRecordReader::indexedName(std::string_view name, int i) const {
    // Only name and i, without the prefix: the result is meant to be passed to text or a decoder,
    // which adds the prefix.
    std::string result(name);
    result += std::to_string(i);
    return result;
}

void TasRecordReader::prepare(std::span<const std::string_view> names) const {
    // Names past the 64th are dropped and later read through the slow path; only the span is kept,
    // so the names it views must outlive the reads.
    prepared_ = names.first(std::min(names.size(), kMaxPrepared));
    cursor_ = 0;
    preparedKeys_.clear();
    for (std::size_t i = 0; i < prepared_.size(); ++i) {
        preparedKeys_ += prefix_;
        preparedKeys_ += prepared_[i];
        // keyEnds_ holds where each key ends in the joined string: prefix "P_" with names "ab" and
        // "c" gives "P_abP_c" and ends 4 and 7.
        keyEnds_[i] = preparedKeys_.size();
    }
    // Every key begins with the prefix: its share of the hash depends only on whether the
    // field's name is of odd or even length.
    const std::uint32_t prefixHash[2] = {TasFastLookupTable::keyHashPart(0, prefix_, 0),
                                         TasFastLookupTable::keyHashPart(0, prefix_, 1)};
    for (std::size_t i = 0; i < prepared_.size(); ++i) {
        hashes_[i] =
            TasFastLookupTable::keyHashPart(prefixHash[prepared_[i].size() % 2], prepared_[i], 0);
        loader_.prefetch(hashes_[i]);
    }
    for (std::size_t i = 0; i < prepared_.size(); ++i) loader_.prefetchKey(hashes_[i]);
}

std::string_view TasRecordReader::text(std::string_view name) const {
    // The precomputed hash is used only when name equals the next prepared one; a mismatch leaves
    // the cursor in place, so with A and B prepared, reading A, X, B takes the fast path for A and
    // B.
    if (cursor_ < prepared_.size() && prepared_[cursor_] == name) {
        const std::size_t begin = cursor_ == 0 ? 0 : keyEnds_[cursor_ - 1];
        const std::string_view key =
            std::string_view(preparedKeys_).substr(begin, keyEnds_[cursor_] - begin);
        return loader_.getValue(key, hashes_[cursor_++]);
    }
    key_.assign(prefix_);
    key_ += name;
    return loader_.getValue(key_);
}

double TasRecordReader::real(std::string_view name, double defaultValue) const {
    return TValueDecoder::decodeFloat(text(name), defaultValue, separator_);
}

double TasRecordReader::dateTime(std::string_view name) const {
    return TValueDecoder::decodeDateTime(text(name), separator_);
}

int TasRecordReader::integer(std::string_view name, int defaultValue) const {
    return TValueDecoder::decodeInt(text(name), defaultValue);
}

bool TasRecordReader::flag(std::string_view name) const {
    return TValueDecoder::decodeFlag(text(name));
}

bool TasRecordReader::flagOr(std::string_view name, bool defaultValue) const {
    return TValueDecoder::decodeFlagOr(text(name), defaultValue);
}

bool TasRecordReader::notZero(std::string_view name) const {
    return TValueDecoder::decodeNotZero(text(name));
}

int TasRecordReader::enumeration(std::string_view name, std::span<const std::string_view> names,
                                 int defaultValue) const {
    return TValueDecoder::decodeEnum(text(name), names, defaultValue);
}

std::string TasRecordReader::stringOr(std::string_view name, std::string_view defaultValue) const {
    const std::string_view value = text(name);
    return std::string(value.empty() ? defaultValue : value);
}

int TasRecordReader::count(std::string_view name, std::size_t itemBytes) const {
    // A missing or non-integer count reads as 0; the charge is made before the value is returned,
    // so callers reserve or loop only after the budget has accepted it.
    const int n = integer(name, 0);
    claim(n, name, itemBytes);
    return n;
}

void TasRecordReader::claim(long long n, std::string_view name, std::size_t itemBytes) const {
    budget_.claim(n, prefix_ + std::string(name), static_cast<long long>(itemBytes));
}
