#pragma once

#include <QString>

// Makes a rename inside `folder` durable: after a power cut the folder
// shows the new file, not the old one. False, with errno set, on failure.
bool sync_folder(const QString &folder);
