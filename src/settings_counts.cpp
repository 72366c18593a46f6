#include "settings_counts.h"

#include "widget_state.h"

#include <QSettings>

bool counts_fit(int boxes, int calls)
{
    return boxes >= 0 && calls >= 0 && qint64(boxes) * calls <= MAX_SLOTS;
}

void read_counts(QSettings &settings, int &boxes, int &calls)
{
    boxes = settings.value(QStringLiteral("NUM_BOX"), QVariant()).toInt();
    calls = settings.value(QStringLiteral("NUM_BOX_CALL"), QVariant()).toInt();
}
