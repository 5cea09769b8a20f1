#pragma once
// Texts typed into the settings edits in tests: written with "." and typed with the user's
// decimal separator, so the tests hold under any LC_NUMERIC.
#include <QLocale>
#include <QString>

inline QString localText(const char* text) {
    QString t = QString::fromLatin1(text);
    return t.replace(u'.', QLocale::system().decimalPoint().front());
}
