#include "PositionsTextFile.h"

// Placeholder until the reader and writer land.
bool TPositionsTextFile::load(const QString&, MyDoubleList&) { return false; }
bool TPositionsTextFile::save(const QString&, const MyDoubleList&) { return false; }
QString TPositionsTextFile::formatValue(double, QChar) { return {}; }
bool TPositionsTextFile::parseValue(QStringView, QChar, double&) { return false; }
