#pragma once

#include <QString>

// How the device shows up in a platform device path.
extern const QString Dev_VID_PID;
