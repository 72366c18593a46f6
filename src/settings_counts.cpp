#include "settings_counts.h"

#include "settings_number.h"
#include "widget_state.h"

#include <QSettings>

Counts read_counts(const QSettings &settings, int &boxes, int &calls)
{
    const QString keys[] = {QStringLiteral("NUM_BOX"), QStringLiteral("NUM_BOX_CALL")};
    qint64 counts[] = {0, 0};
    bool missing = false;
    boxes = calls = 0;
    for (int i = 0; i < 2; ++i) {
        if (!settings.contains(keys[i]))
            missing = true;
        else if (!stored_number(settings, keys[i], 0, MAX_SLOTS, counts[i]))
            return Counts::Refused;
    }
    if (counts[0] * counts[1] > MAX_SLOTS)
        return Counts::Refused;
    boxes = int(counts[0]);
    calls = int(counts[1]);
    return missing ? Counts::Missing : Counts::Fit;
}
