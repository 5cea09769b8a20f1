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
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant element;
        arg >> element;
        if (!take(element.variant())) return Read::Stopped;
    }
    arg.endArray();
    arg.endStructure();
    return Read::Done;
}
