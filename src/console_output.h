#pragma once

#include <QString>

// The command line's lines for the user's terminal, in the terminal's own
// encoding: the locale's on Linux; on Windows UTF-16 to a console (whatever
// its code page) and UTF-8 to a file or a pipe. False when the text did not
// all get there (a full disk, a closed pipe, no console at all), with errno
// set where the platform gives a reason.
bool print_out(const QString &text);
bool print_err(const QString &text);
