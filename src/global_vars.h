#pragma once

#include "settings_read.h"

#include <QSettings>
#include <QString>

// Each module that includes this gets its own settings object on the same
// file; both live until the process ends.
static QSettings *conf = open_settings(QStringLiteral("settings.cfg"));

// How the device shows up in a platform device path.
static const QString Dev_VID_PID = QStringLiteral("vid_16c0&pid_05df");
