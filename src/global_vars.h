#pragma once

#include "device_id.h"
#include "settings_read.h"

#include <QSettings>
#include <QString>

// Each module that includes this gets its own settings object on the same
// file; both live until the process ends.
static QSettings *conf = open_settings(QStringLiteral("settings.cfg"));
