/*
 * Reads a slot's time and switch through one bounds-checked parse, which leaves its output
 * untouched on failure.
 */
#include "settings_number.h"

#include <QSettings>

#include <limits>

bool stored_number(const QSettings &settings, const QString &key, qint64 low, qint64 high,
                   qint64 &value)
{
    bool ok = false;
    // A missing key becomes empty text, which fails to parse and is refused like malformed text.
    const qint64 number = settings.value(key, QVariant()).toString().toLongLong(&ok, 10);
    if (!ok || number < low || number > high)
        return false;
    value = number;
    return true;
}

QString key(const char *prefix, int index)
{
    return QLatin1String(prefix) + QString::number(index + 1);
}

bool stored_slot(const QSettings &settings, int slot, quint32 &time, bool &on)
{
    qint64 t = 0, flag = 0;
    on = false;
    if (!stored_number(settings, key("times/time", slot), 0, std::numeric_limits<quint32>::max(),
                       t))
        return false;
    time = quint32(t);
    // A missing switch or a 2 reads as off, yet the slot's time still stands.
    on = stored_number(settings, key("used/use", slot), 0, 1, flag) && flag == 1;
    return true;
}
