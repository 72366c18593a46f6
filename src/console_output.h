#pragma once

#include <QString>

// The command line's lines for the user's terminal, in the terminal's own
// encoding: the locale's on Linux; on Windows UTF-16 to a console (whatever
// its code page) and UTF-8 to a file or a pipe.
void print_out(const QString &text);
void print_err(const QString &text);
