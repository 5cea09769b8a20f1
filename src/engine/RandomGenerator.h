#pragma once
// The run's random generator: a 32-bit linear congruential generator whose draws must stay
// exactly as they are, so that a fixed seed replays the same runs.
#include <QtGlobal>

class TRandomGenerator {
  public:
    explicit TRandomGenerator(quint32 state = 0) : m_state(state) {}

    void seed(quint32 state) { m_state = state; }
    quint32 state() const { return m_state; }

    // Advances the state, then returns floor(n * state / 2^32): a whole number in 0 .. n - 1
    // for n of at least 1.
    quint32 randomIndex(quint32 n) {
        m_state = next(m_state);
        return draw(n, m_state);
    }

    static quint32 next(quint32 state) { return state * 134775813u + 1u; }
    static quint32 draw(quint32 n, quint32 state) {
        return static_cast<quint32>((static_cast<quint64>(n) * state) >> 32);
    }

    // The state after `draws` more draws: a * state + c (mod 2^32), with a and c worked out
    // once in log2(draws) squarings, so that a trial's start state is had without stepping.
    struct Skip {
        quint32 a = 1;
        quint32 c = 0;
        quint32 apply(quint32 state) const { return a * state + c; }
    };
    static Skip skip(quint64 draws) {
        Skip result;
        Skip step{134775813u, 1u};
        for (; draws != 0; draws >>= 1) {
            if (draws & 1) result = {step.a * result.a, step.a * result.c + step.c};
            step = {step.a * step.a, step.a * step.c + step.c};
        }
        return result;
    }
    static quint32 skip(quint32 state, quint64 draws) { return skip(draws).apply(state); }

    // The seed of a run: the fixed seed's 32-bit pattern, or the milliseconds since midnight
    // of the current universal time.
    static quint32 runSeed(bool useFixedSeed, qint32 seedValue);
    static quint32 millisecondsSinceMidnightUtc();

  private:
    quint32 m_state;
};
