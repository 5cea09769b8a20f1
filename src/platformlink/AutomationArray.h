#pragma once
// Reads an array answer of the automation server: a D-Bus variant holding the struct
// (int32 lowBound, array of variants). Anything else (a single value, a bare array, a struct
// of another shape such as an array of arrays) is not a one-dimensional array. The elements
// are handed over one by one as they are read off the message, so no copy of the whole array
// is made.
#include <QVariant>
#include <functional>

class TAutomationArray {
  public:
    enum class Read {
        Done,        // every element was taken
        NotAnArray,  // the answer is not a one-dimensional array; take was never called
        Stopped,     // take refused an element; the elements before it were taken
    };

    // lowBound receives the array's lower bound before the first element is taken. take gets
    // each element (one variant level unwrapped), from the low to the high bound, and returns
    // false to stop.
    static Read read(const QVariant& answer, qint32& lowBound,
                     const std::function<bool(const QVariant& element)>& take);
};
