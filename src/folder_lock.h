#pragma once

#include "file_lock.h"

#include <QString>

#include <memory>

// One program per working folder: two windows on one settings.cfg would
// each save their own schedule over the other's. Holds settings.cfg.lock
// beside the settings file for as long as the result lives; null, after
// telling the user, when a running program holds it already.
std::unique_ptr<FileLock> lock_working_folder(const QString &settings_path);
