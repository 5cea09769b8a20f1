/*
 * Fills the closed-position table slot by slot, creating each slot's list on first use through
 * getList.
 */
#include "asClosedPositionTable.h"

#include "ValueDecoder.h"

TasClosedPositionList* TasClosedPositionTable::getList(int slot) {
    if (slot < 0 || slot >= slotCount()) return nullptr;
    auto& list = slots_[static_cast<std::size_t>(slot)];
    if (!list) list = std::make_unique<TasClosedPositionList>();
    return list.get();
}

void TasClosedPositionTable::grow(int n) {
    if (n > slotCount()) slots_.resize(static_cast<std::size_t>(n));
}

void TasClosedPositionTable::readFromLoader(const TasRecordReader& r) {
    clear();
    const std::string_view text = r.text("ClosedPositionsTableCount");
    int n = 0;
    // An absent count stays 0, and a text that does not parse, such as "abc", counts as one slot;
    // n goes to claim before any slot is made.
    if (!text.empty() && !TValueDecoder::parseInt(text, n)) n = 1;
    r.claim(n, "ClosedPositionsTableCount", sizeof(TasClosedPositionList));
    grow(n);
    for (int i = 0; i < n; ++i) getList(i)->readFromLoader(r.item("ClosedPositionsTableItem_", i));
}
