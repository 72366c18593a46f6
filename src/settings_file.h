#pragma once

#include "settings_ini.h"

#include <QString>

class QSettings;

// Set at start-up when settings.cfg.bak holds a copy of a file that could
// not be read whole: the saves of this run leave that copy alone.
extern bool broken_copy_in_backup;

// Saves `values` over the keys (a key without a value is removed) that the file of `settings`
// holds, whole or not at all: the file it replaces is kept beside it as settings.cfg.bak, and a
// failure leaves the old file as it was. With `must_exist`, a file that has gone since it was read
// is not written again. `settings` reads what was saved at its next sync(). On failure `why` says
// what went wrong, for the user.
bool save_settings(QSettings &settings, const SettingsValues &values, bool must_exist,
                   QString &why);

// What the user is told when save_settings failed: the file and `why`.
QString save_failed_text(const QSettings &settings, const QString &why);
