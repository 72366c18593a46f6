#include "settings_number.h"

#include <QSettings>

bool stored_number(const QSettings &settings, const QString &key, qint64 low, qint64 high,
                   qint64 &value)
{
    bool ok = false;
    const qint64 number = settings.value(key, QVariant()).toString().toLongLong(&ok, 10);
    if (!ok || number < low || number > high)
        return false;
    value = number;
    return true;
}
