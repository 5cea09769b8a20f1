/*
 * Loads a performance file through the fast loader into trading-system data, then flattens the
 * closed-position lists of all slots into one list of net profits, with exit times alongside when
 * asked. A first pass counts the positions so that each output is sized once, and a second pass
 * fills them through one running index. Any std::exception becomes a false result with a filled
 * Failure.
 */
#include "ClosedPositionExtractor.h"

#include <exception>
#include <new>

#include "TempFileError.h"
#include "asFastFileLoader.h"
#include "asTradingSystemData.h"

bool TClosedPositionExtractor::extractClosedPositions(const QString& fileName,
                                                      MyDoubleList& positions, double& sourceDays) {
    Failure failure;
    return extractClosedPositions(fileName, positions, sourceDays, failure);
}

bool TClosedPositionExtractor::extractClosedPositions(const QString& fileName,
                                                      MyDoubleList& positions, double& sourceDays,
                                                      Failure& failure,
                                                      std::vector<double>* exitTimes) {
    // Reset first, so that a reused Failure keeps no reason from an earlier call.
    failure = Failure();
    positions.clear();
    if (exitTimes) exitTimes->clear();
    try {
        const TasFastFileLoader loader(fileName);
        TasTradingSystemData data;
        data.readFromLoader(loader);

        std::size_t total = 0;
        for (int slot = 0; slot < data.closedPositions.slotCount(); ++slot)
            total += static_cast<std::size_t>(data.closedPositions.getList(slot)->count());
        positions.resize(total);
        if (exitTimes) exitTimes->resize(total);
        std::size_t i = 0;
        for (int slot = 0; slot < data.closedPositions.slotCount(); ++slot) {
            const TasClosedPositionList& list = *data.closedPositions.getList(slot);
            for (int k = 0; k < list.count(); ++k, ++i) {
                // itemFromEnd(k) walks each slot backwards: a slot of three positions fills its
                // part of the list with items 2, 1, 0.
                positions[i] = list.itemFromEnd(k)->netProfit();
                if (exitTimes) (*exitTimes)[i] = list.itemFromEnd(k)->lastExitDateTime;
            }
        }
        data.computeDaysSpanned();
        // sourceDays is assigned only here, on success.
        sourceDays = data.daysSpanned();
        return true;
    } catch (const std::exception& e) {
        // The exception's dynamic type decides the flag.
        failure.temporaryFile = dynamic_cast<const TTempFileError*>(&e) != nullptr;
        // A std::bad_alloc gets fixed words in place of its what() text.
        failure.reason = dynamic_cast<const std::bad_alloc*>(&e) != nullptr
                             ? QStringLiteral("Not enough memory")
                             : QString::fromLocal8Bit(e.what());
        positions.clear();
        // Gives back the memory of the already resized list.
        positions.shrink_to_fit();
        if (exitTimes) exitTimes->clear();
        return false;
    }
}
