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

// A line of the file that was not read as it stands, the first one.
struct ReadFault
{
    enum Kind { None, NoEquals, OpenSection, Bytes };
    Kind kind = None; // Bytes: bytes of no encoding, shown as U+FFFD
    int line = 0; // from 1; 0 when the whole file read as it stands
    QString text; // the line, trimmed and cut to a length a box can show
};

// What the last read of the file of `settings` could not read as it stands.
ReadFault settings_fault(const QSettings &settings);

// Which line `fault` is and what is wrong with it, for the user.
QString fault_text(const ReadFault &fault);

// What the last read of the file found: the toolkit's AccessError, or
// FormatError for a line that was not read as it stands.
QSettings::Status settings_status(const QSettings &settings);

// The file's text: a byte order mark names the encoding. Without one,
// valid UTF-8 is UTF-8; so is a text whose bytes from 0x80 up sit at least
// nine in ten in UTF-8 sequences, the others shown as U+FFFD; any other
// text is Windows-1251. `replaced`, if given, is set to the position of
// the first U+FFFD that stands for bytes that could not be read, or -1.
QString settings_text(const QByteArray &bytes, int *replaced = nullptr);

// What the file's bytes hold, as the settings object reads them.
QSettings::SettingsMap settings_map(const QByteArray &bytes);

// The first line of the file's bytes that is not read as it stands.
ReadFault settings_fault(const QByteArray &bytes);

// The INI text as the toolkit's reader reads it, except that a medicine
// name is read whole, commas and all. False when a line makes no sense;
// `fault`, if given, then names the first such line.
bool parse_settings(const QString &text, QSettings::SettingsMap &map, ReadFault *fault = nullptr);
