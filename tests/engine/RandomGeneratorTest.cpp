/*
 * Pins down the generator's arithmetic: the state advances as state * 134775813 + 1 mod 2^32, and
 * an index below n is the floor of n * state / 2^32. The tests trace draws from seed 1, check the
 * bounds of draw, and check how runSeed turns a typed seed into a state.
 */
#include <gtest/gtest.h>

#include "engine/RandomGenerator.h"

namespace {
// state1 = 1 * 134775813 + 1 = 134775814; 100 * 134775814 / 2^32 = 3.14 -> 3.
// state2 = 134775814 * 134775813 + 1 mod 2^32 = 3698175007; 100 * state2 / 2^32 = 86.1 -> 86.
TEST(RandomGenerator, DrawsFromSeedOne) {
    TRandomGenerator rng(1);
    const quint32 states[] = {134775814u, 3698175007u, 870078620u, 1172187917u};
    const quint32 draws[] = {3, 86, 20, 27};
    for (int k = 0; k < 4; ++k) {
        // randomIndex advances the state first and draws from the new state, so draw k comes from
        // states[k].
        EXPECT_EQ(rng.randomIndex(100), draws[k]) << "draw " << k;
        EXPECT_EQ(rng.state(), states[k]) << "draw " << k;
    }
}

TEST(RandomGenerator, IndexStaysBelowCount) {
    TRandomGenerator one(12345);
    for (int k = 0; k < 1000; ++k) EXPECT_EQ(one.randomIndex(1), 0u);
    // The largest state gives the largest index.
    EXPECT_EQ(TRandomGenerator::draw(10, 0xFFFFFFFFu), 9u);
    EXPECT_EQ(TRandomGenerator::draw(0xFFFFFFFFu, 0xFFFFFFFFu), 0xFFFFFFFEu);
}

TEST(RandomGenerator, FixedSeedIsTheSeedsBitPattern) {
    // A fixed seed keeps its 32-bit pattern, so -1 becomes 0xFFFFFFFF.
    EXPECT_EQ(TRandomGenerator::runSeed(true, -1), 0xFFFFFFFFu);
    EXPECT_EQ(TRandomGenerator::runSeed(true, 0), 0u);
    TRandomGenerator rng(TRandomGenerator::runSeed(true, -1));
    // 0xFFFFFFFF * 134775813 + 1 = -134775813 + 1 mod 2^32 = 4160191484; 7 * it / 2^32 = 6.78.
    EXPECT_EQ(rng.randomIndex(7), 6u);
    EXPECT_EQ(rng.state(), 4160191484u);
    EXPECT_LT(TRandomGenerator::runSeed(false, 5), 24u * 3600 * 1000);
}
}  // namespace
