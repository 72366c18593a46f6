#include "settings_keys.h"

#include "device_words.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>

#include <limits>

// The section of the names, which the reader takes whole, commas and all.
static const char NAMES_SECTION[] = "names/";

// The whole number stored under `key`; false when the key is missing, holds
// no such number or one outside low..high.
static bool stored_number(const QSettings &settings, const QString &key, qint64 low, qint64 high,
                          qint64 &value)
{
    bool ok = false;
    const qint64 number = settings.value(key, QVariant()).toString().toLongLong(&ok, 10);
    if (!ok || number < low || number > high)
        return false;
    value = number;
    return true;
}

static QString numbered(const QString &prefix, int index)
{
    return prefix + QString::number(index + 1);
}

QString name_key(int box)
{
    return numbered(QLatin1String(NAMES_SECTION) + QLatin1String("name"), box);
}

QString time_key(int slot)
{
    return numbered(QStringLiteral("times/time"), slot);
}

QString use_key(int slot)
{
    return numbered(QStringLiteral("used/use"), slot);
}

bool is_name_key(const QString &key)
{
    return key.startsWith(QLatin1String(NAMES_SECTION));
}

Counts read_counts(const QSettings &settings, int &boxes, int &calls, QString *why)
{
    const QString keys[] = {QLatin1String(BOXES_KEY), QLatin1String(CALLS_KEY)};
    qint64 counts[] = {0, 0};
    QString missing, refused;
    for (int i = 0; i < 2; ++i) {
        if (!settings.contains(keys[i])) {
            if (missing.isEmpty())
                //: Why the schedule cannot be read; %1 is a key of settings.cfg
                missing = QCoreApplication::translate("SettingsKeys", "нет числа %1").arg(keys[i]);
        } else if (!stored_number(settings, keys[i], 0, MAX_SLOTS, counts[i])
                   && refused.isEmpty()) {
            //: Why the schedule cannot be read; %1 is a key of settings.cfg, %2 its largest value
            refused = QCoreApplication::translate("SettingsKeys",
                                                  "%1 должно быть целым числом от 0 до %2")
                          .arg(keys[i], QString::number(MAX_SLOTS));
        }
    }
    if (refused.isEmpty() && counts[0] * counts[1] > MAX_SLOTS)
        //: Why the schedule cannot be read; %1 and %2 are the keys of the counts, %3 the
        //: largest number of calls
        refused = QCoreApplication::translate("SettingsKeys", "%1 × %2 больше %3")
                      .arg(keys[0], keys[1], QString::number(MAX_SLOTS));
    boxes = calls = 0;
    if (why)
        *why = refused.isEmpty() ? missing : refused;
    if (!refused.isEmpty())
        return Counts::Refused;
    boxes = int(counts[0]);
    calls = int(counts[1]);
    return missing.isEmpty() ? Counts::Fit : Counts::Missing;
}

QString stored_name(const QSettings &settings, int box)
{
    return settings.value(name_key(box), QVariant()).toString();
}

bool stored_slot(const QSettings &settings, int slot, quint32 &time, bool &on)
{
    qint64 t = 0, flag = 0;
    on = stored_number(settings, use_key(slot), 0, 1, flag) && flag == 1;
    // 0 is how a save writes a call never given a time.
    if (!stored_number(settings, time_key(slot), 1, std::numeric_limits<quint32>::max(), t))
        return false;
    time = quint32(t);
    return true;
}

int stored_offset(const QSettings &settings, const char *key)
{
    qint64 offset = 0;
    stored_number(settings, QLatin1String(key), std::numeric_limits<int>::min(),
                  std::numeric_limits<int>::max(), offset);
    return int(offset);
}

QString stored_language(const QSettings &settings)
{
    return settings.value(QLatin1String(LANGUAGE_KEY), QVariant()).toString();
}

QString device_words_text(const QVector<quint32> &words)
{
    QStringList texts;
    for (quint32 word : words)
        texts << QString::number(word);
    return texts.join(QLatin1Char(' '));
}

bool stored_device_record(const QSettings &settings, int count, quint32 &written,
                          QVector<quint32> &words, int &offset)
{
    const QVariant value = settings.value(QLatin1String(DEVICE_WORDS_KEY), QVariant());
    if (!value.isValid())
        return false;
    // Words that are all 0 come back as one blank-separated text; a hand
    // edit with commas comes back as a list.
    const QStringList texts = value.type() == QVariant::StringList
        ? value.toStringList().join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts)
        : value.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (texts.size() != count)
        return false;
    QVector<quint32> read;
    for (const QString &text : texts) {
        bool ok = false;
        const qulonglong word = text.toULongLong(&ok, 10);
        if (!ok || word > std::numeric_limits<quint32>::max())
            return false;
        read << quint32(word);
    }
    qint64 number = 0;
    written = stored_number(settings, QLatin1String(DEVICE_WRITTEN_KEY), 1,
                            std::numeric_limits<quint32>::max(), number)
        ? quint32(number)
        : 0;
    // A day either way covers every zone there is.
    offset = stored_number(settings, QLatin1String(DEVICE_OFFSET_KEY), -86400, 86400, number)
        ? int(number)
        : 0;
    words = read;
    return true;
}
