#include "AutomationArray.h"

#include <QDBusArgument>
#include <QDBusVariant>

#include "AutomationValue.h"

TAutomationArray::Read TAutomationArray::read(
    const QVariant& answer, qint32& lowBound,
    const std::function<bool(const QVariant& element)>& take) {
    const QVariant value = TAutomationValue::unwrap(answer);
    if (value.typeId() != qMetaTypeId<QDBusArgument>()) return Read::NotAnArray;
    const QDBusArgument arg = value.value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("(iav)")) return Read::NotAnArray;

    arg.beginStructure();
    qint32 low = 0;
    arg >> low;
    lowBound = low;
    // Each begin is closed even after a refused element: the reader of the inner level is
    // freed only by its end.
    arg.beginArray();
    bool stopped = false;
    while (!stopped && !arg.atEnd()) {
        QDBusVariant element;
        arg >> element;
        stopped = !take(element.variant());
    }
    arg.endArray();
    arg.endStructure();
    return stopped ? Read::Stopped : Read::Done;
}
