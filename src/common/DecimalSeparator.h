#pragma once
// The user's regional decimal separator, looked up in QLocale::system() at every call (so
// LC_ALL, LC_NUMERIC and LANG select it). Never fails: "." stands in for a missing one.
#include <QChar>

class TDecimalSeparator {
  public:
    // The first character of the regional decimal point.
    static QChar system();
    // The same as one byte, for 8-bit texts: "." when the point is not one ASCII character.
    static char systemByte();
};
