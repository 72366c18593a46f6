#pragma once

class QSettings;

// Start-up checks of settings.cfg, before the window exists; they tell the
// user what they find in message boxes. Tells about a file that could not
// be read whole (and keeps a copy of it), and is false, after saying why,
// when the counts ask for more slots than the device link can carry.
bool settings_usable(QSettings &settings);
