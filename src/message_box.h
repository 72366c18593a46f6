#pragma once

#include <QFont>
#include <QMessageBox>

// The font of every message box and of its buttons.
extern QFont msg_fnt;

// Gives msg_fnt its size; needs the application object.
void set_up_message_font();

// A box with one "Ok" button, in the message font, shown modally.
void result_box(QMessageBox::Icon icon, const QString &text);
