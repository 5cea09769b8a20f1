#pragma once
// Gathers the equity paths of a run's first trials and gives the equity bands: the 5, 25, 50,
// 75 and 95 percentiles of the equity after k positions, for every k. Paths are written
// trial by trial into a small block of rows and moved, a block at a time, into one array
// per k, so that each k's values lie together for the selection. Memory: trials x path
// length doubles plus the block; the constructor throws std::bad_alloc when that is not to
// be had.
#include <array>
#include <cstddef>
#include <vector>

#include "RunOutcome.h"
#include "platformfiles/LargeBlock.h"

class TEquityBandBuilder {
  public:
    TEquityBandBuilder(std::size_t trials, std::size_t pathLength);

    std::size_t trials() const { return m_trials; }
    // Where trial (0-based, taken in order, below trials()) writes its path.
    double* row(std::size_t trial) {
        return m_block.data() + (trial - m_blockStart) * m_pathLength;
    }
    // The trial's row holds written values (at least 1); the rest hold the last of them.
    void finishRow(std::size_t trial, std::size_t written);

    // The other way in, for writers that fill whole paths themselves, from any thread, each
    // trial by one writer at a time: the equity after k positions of trial t (held after a
    // stop) goes to at(k)[t]. allWritten() then stands for the rows of every trial.
    double* at(std::size_t k) { return reinterpret_cast<double*>(m_values.data()) + k * m_trials; }
    void allWritten() {
        m_blockStart = m_trials;
        m_boundsKnown = false;  // written past flush(): build() finds each k's bounds itself
    }
    // The bands, once every trial's row is finished, worked out on all cores. Reorders the
    // gathered values; throws std::bad_alloc when the memory for the result is not to be had.
    TEquityBands build();

    using Band = std::array<double, TEquityBands::Percentiles.size()>;
    // Percentiles TEquityBands::Percentiles of n values (n >= 1), by the result columns' rule.
    // scratch has room for n values; values may be reordered.
    static Band select(double* values, std::size_t n, double* scratch);
    // The same for values known to lie within [least, greatest].
    static Band select(double* values, std::size_t n, double* scratch, double least,
                       double greatest);

  private:
    void flush(std::size_t rows);

    std::size_t m_trials;
    std::size_t m_pathLength;
    std::size_t m_blockRows;
    std::size_t m_blockStart = 0;
    TLargeBlock m_values;         // [k * trials + trial]
    std::vector<double> m_block;  // [row * pathLength + k]
    std::vector<double> m_least;  // [k], over the rows moved so far
    std::vector<double> m_greatest;
    bool m_boundsKnown = true;
};
