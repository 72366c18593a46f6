/*
 * Reads both counts before giving out either, keeping the first missing key apart from the first
 * refused value, since a refusal outranks a gap.
 */
#include "settings_counts.h"

#include "device_words.h"
#include "settings_number.h"

#include <QSettings>

Counts read_counts(const QSettings &settings, int &boxes, int &calls, QString *why)
{
    const QString keys[] = {QStringLiteral("NUM_BOX"), QStringLiteral("NUM_BOX_CALL")};
    qint64 counts[] = {0, 0};
    QString missing, refused;
    for (int i = 0; i < 2; ++i) {
        if (!settings.contains(keys[i])) {
            if (missing.isEmpty())
                missing = QStringLiteral("нет числа %1").arg(keys[i]);
        } else if (!stored_number(settings, keys[i], 0, MAX_SLOTS, counts[i])
                   && refused.isEmpty()) {
            refused = QStringLiteral("%1 должно быть целым числом от 0 до %2")
                          .arg(keys[i])
                          .arg(MAX_SLOTS);
        }
    }
    // Two counts in range can still be too many together: with a limit of 254, 20 × 13 = 260 is
    // refused.
    if (refused.isEmpty() && counts[0] * counts[1] > MAX_SLOTS)
        refused = QStringLiteral("NUM_BOX × NUM_BOX_CALL больше %1").arg(MAX_SLOTS);
    // Zeroed before the refusal returns, so the caller's old counts do not survive it.
    boxes = calls = 0;
    if (why)
        *why = refused.isEmpty() ? missing : refused;
    if (!refused.isEmpty())
        return Counts::Refused;
    boxes = int(counts[0]);
    calls = int(counts[1]);
    // A count that is present is still handed out here, beside a 0 for the missing one.
    return missing.isEmpty() ? Counts::Fit : Counts::Missing;
}
