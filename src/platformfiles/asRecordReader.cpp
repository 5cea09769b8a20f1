#include "asRecordReader.h"

#include "ValueDecoder.h"
#include "asFastFileLoader.h"
#include "asItemBudget.h"

TasRecordReader::TasRecordReader(const TasFastFileLoader& loader, TasItemBudget& budget, std::string prefix)
    : TasRecordReader(loader, budget, std::move(prefix), TValueDecoder::systemDecimalSeparator()) {}

TasRecordReader::TasRecordReader(const TasFastFileLoader& loader, TasItemBudget& budget, std::string prefix,
                                 char separator)
    : loader_(loader), budget_(budget), prefix_(std::move(prefix)), separator_(separator) {
    key_.reserve(prefix_.size() + 64);
}

TasRecordReader TasRecordReader::item(std::string_view itemKey, int i) const {
    std::string prefix = prefix_;
    prefix += itemKey;
    prefix += std::to_string(i);
    prefix += '_';
    return TasRecordReader(loader_, budget_, std::move(prefix), separator_);
}

std::string TasRecordReader::indexedName(std::string_view name, int i) const {
    std::string result(name);
    result += std::to_string(i);
    return result;
}

std::string_view TasRecordReader::text(std::string_view name) const {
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

bool TasRecordReader::flag(std::string_view name) const { return TValueDecoder::decodeFlag(text(name)); }

bool TasRecordReader::flagOr(std::string_view name, bool defaultValue) const {
    return TValueDecoder::decodeFlagOr(text(name), defaultValue);
}

bool TasRecordReader::notZero(std::string_view name) const { return TValueDecoder::decodeNotZero(text(name)); }

int TasRecordReader::enumeration(std::string_view name, std::span<const std::string_view> names,
                                 int defaultValue) const {
    return TValueDecoder::decodeEnum(text(name), names, defaultValue);
}

std::string TasRecordReader::stringOr(std::string_view name, std::string_view defaultValue) const {
    const std::string_view value = text(name);
    return std::string(value.empty() ? defaultValue : value);
}

int TasRecordReader::count(std::string_view name) const {
    const int n = integer(name, 0);
    claim(n, name);
    return n;
}

void TasRecordReader::claim(long long n, std::string_view name) const {
    budget_.claim(n, prefix_ + std::string(name));
}
