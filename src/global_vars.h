#pragma once

#include "device_id.h"
#include "settings_read.h"

#include <QSettings>
#include <QString>

// Each module that includes this gets its own settings object on the same
// file, never deleted: main's for the command line and the start-up checks,
// the window's for everything after.
static QSettings *conf = open_settings(QStringLiteral("settings.cfg"));
