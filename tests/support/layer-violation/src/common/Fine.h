// Allowed: Qt Core only.
#include <QString>
