#pragma once
// qcustomplot.h is written with Qt's keyword macros (signals, slots, emit, foreach), which this
// project switches off; they are lent to it for the include only.
#ifndef signals
#define VARSOLO_LENT_QT_KEYWORDS
#define signals Q_SIGNALS
#define slots Q_SLOTS
#define emit Q_EMIT
#define foreach Q_FOREACH
#endif

#include <qcustomplot.h>

#ifdef VARSOLO_LENT_QT_KEYWORDS
#undef signals
#undef slots
#undef emit
#undef foreach
#undef VARSOLO_LENT_QT_KEYWORDS
#endif
