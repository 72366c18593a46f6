#pragma once

#include <QtGlobal>

class QSettings;
class QString;

// The whole number stored under `key`, parsed from its decimal text; false
// when the key is missing, holds no such number or one outside low..high.
// The toolkit's own conversions wrap a large number round and call it valid
// (4294967297 read as an unsigned int gives 1), so every number in the file
// is read through here.
bool stored_number(const QSettings &settings, const QString &key, qint64 low, qint64 high,
                   qint64 &value);

// A numbered key: the prefix and index + 1, "names/name1" for index 0.
QString key(const char *prefix, int index);

// The slot's stored time and switch, as a save wrote them; false when the
// slot has no stored time, and then `on` is false too.
bool stored_slot(const QSettings &settings, int slot, quint32 &time, bool &on);
