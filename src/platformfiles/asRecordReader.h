#pragma once
// Reads the fields of one record from a loader: every key is the reader's prefix followed by
// the field's name, decoded with the field's decoder and default. Borrows the loader and the
// item budget; owns only its prefix. Decoders throw as TValueDecoder does; getValue throws on
// a loader without a key index.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class TasFastFileLoader;
class TasItemBudget;

class TasRecordReader {
  public:
    TasRecordReader(const TasFastFileLoader& loader, TasItemBudget& budget,
                    std::string prefix = {});

    // A reader for item i of a list: prefix + itemKey + i + "_".
    TasRecordReader item(std::string_view itemKey, int i) const;
    // The key prefix + name + i (the arrays of the settings, without a trailing "_").
    std::string indexedName(std::string_view name, int i) const;

    // Looks the fields of a record up ahead, all at once, when they are then read in this
    // order: their keys are hashed together and their index slots fetched from memory while
    // the first ones are decoded. Reading other fields, or in another order, still works.
    void prepare(std::span<const std::string_view> names) const;

    std::string_view text(std::string_view name) const;
    double real(std::string_view name, double defaultValue) const;
    double dateTime(std::string_view name) const;
    int integer(std::string_view name, int defaultValue) const;
    bool flag(std::string_view name) const;
    bool flagOr(std::string_view name, bool defaultValue) const;
    bool notZero(std::string_view name) const;
    int enumeration(std::string_view name, std::span<const std::string_view> names,
                    int defaultValue) const;
    std::string string(std::string_view name) const { return std::string(text(name)); }
    // The stored text, or the default when it is empty.
    std::string stringOr(std::string_view name, std::string_view defaultValue) const;

    // A list count: 0 when empty or not an integer. A positive count is charged to the item
    // budget, with itemBytes of memory per item (std::length_error when it cannot be
    // afforded).
    int count(std::string_view name, std::size_t itemBytes = 0) const;
    // Charges n items of itemBytes each to the budget under the given key name.
    void claim(long long n, std::string_view name, std::size_t itemBytes = 0) const;

    const TasFastFileLoader& loader() const { return loader_; }
    TasItemBudget& budget() const { return budget_; }
    const std::string& prefix() const { return prefix_; }
    char decimalSeparator() const { return separator_; }

  private:
    TasRecordReader(const TasFastFileLoader& loader, TasItemBudget& budget, std::string prefix,
                    char separator);

    const TasFastFileLoader& loader_;
    TasItemBudget& budget_;
    std::string prefix_;
    char separator_;
    mutable std::string key_;  // scratch for building keys
    static constexpr std::size_t kMaxPrepared = 64;
    mutable std::span<const std::string_view> prepared_;
    mutable std::size_t cursor_ = 0;
    mutable std::string preparedKeys_;
    mutable std::size_t keyEnds_[kMaxPrepared] = {};
    mutable std::uint32_t hashes_[kMaxPrepared] = {};
};
