#pragma once

// The main window's commands: its context menu, F1, F2 and Ctrl+S, the
// help box.

class QSettings;
class QString;
class QWidget;

// The language choice of the menu is saved into the file of `settings`.
void add_schedule_commands(QWidget *main_window, QSettings &settings);
void show_help();

// "Saved to settings.cfg" with the time, for the status line and the tip.
QString saved_text();
