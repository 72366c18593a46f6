#pragma once

// What the form's fields do with the wheel and with the focus, so that a
// stray gesture sets no wrong dose.

class QTimeEdit;
class QWidget;

// The wheel turns `field` only while it has the keyboard focus, and never
// gives it the focus: a pointer passing over the window changes nothing.
void wheel_only_when_focused(QWidget *field);

// `edit` starts at its hours whenever it gets the focus: by Tab, by
// Shift+Tab, or by a click anywhere but into its minutes. Typing a time
// then always fills the hours first.
void hours_first(QTimeEdit *edit);
