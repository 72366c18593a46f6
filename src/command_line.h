#pragma once

// The command-line options, which work without the window: --help,
// --version, --schedule-pdf FILE and --schedule-csv FILE.

#include <QSettings>

// What run_command_line returns when none of its options was given.
constexpr int START_WINDOW = -1;

// Runs the options and returns the exit status, or START_WINDOW. Must run
// before any application object exists. The schedule comes from `settings`,
// the program's own object on settings.cfg.
int run_command_line(int argc, char **argv, QSettings &settings);
