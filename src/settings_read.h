#pragma once

// How settings.cfg is read. Editors save it as UTF-8, with or without a
// byte order mark, as ANSI (Windows-1251) or as UTF-16; the toolkit's own
// INI reader takes every byte for Latin-1 and a byte order mark for text.
// Here the file's encoding is found first and the INI text read as Qt's
// INI reader reads it, so that what the program wrote reads as before.

#include <QSettings>
#include <QString>

// The program's settings object on `name`. A path that is not a regular
// file (a FIFO would block the read, a device never end it) is not read;
// why_not_readable says why at start-up.
QSettings *open_settings(const QString &name);

// Why `path` cannot be read as the settings file, for the user; empty when
// it can, or when there is no such file.
QString why_not_readable(const QString &path);

// What the last read of the file found: the toolkit's AccessError, or
// FormatError for lines the reader could not make sense of.
QSettings::Status settings_status(const QSettings &settings);

// The file's text: a byte order mark names the encoding; without one,
// bytes that form UTF-8 are UTF-8, any others Windows-1251.
QString settings_text(const QByteArray &bytes);

// What the file's bytes hold, as the settings object reads them.
QSettings::SettingsMap settings_map(const QByteArray &bytes);

// The INI text as the toolkit's reader reads it, except that a medicine
// name is read whole, commas and all. False when a line makes no sense.
bool parse_settings(const QString &text, QSettings::SettingsMap &map);
