#pragma once

class QSettings;

// Start-up checks of settings.cfg, before the window exists; they tell the
// user what they find in message boxes. Tells about a file that could not
// be read as it stands, naming the first such line (and keeps a copy of
// it); asks for both counts when the file has neither, and saves them, and
// tells about counts still missing; is false, after saying why, when a
// count is not a number from 0 to 254 or the counts ask for more slots
// than the device link can carry.
bool settings_usable(QSettings &settings);
