#pragma once

#include <QSettings>
#include <QString>

// Each module that includes this gets its own settings object on the same
// file; both live until the process ends.
static QSettings *conf = new QSettings(QStringLiteral("settings.cfg"), QSettings::IniFormat);

// How the device shows up in a platform device path.
static const QString Dev_VID_PID = QStringLiteral("vid_16c0&pid_05df");
