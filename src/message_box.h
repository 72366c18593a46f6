#pragma once

#include <QFont>
#include <QMessageBox>

// The font of every message box and of its buttons.
extern QFont msg_fnt;

// Gives msg_fnt its size; needs the application object.
void set_up_message_font();

// `font` on each widget inside `window`: a style sheet on the application
// or on the window stops the window's own font from reaching them.
void set_font_on_children(QWidget *window, const QFont &font);

// A box with one "Ok" button, in the message font, shown modally.
void result_box(QMessageBox::Icon icon, const QString &text, Qt::TextFormat format = Qt::AutoText);

// The same for a text too long for a message box, which wraps at 500 px and
// grows past the bottom of the screen: a dialog as wide as the screen allows,
// scrolling only when even that is too short. It has a message box's "text"
// and "icon" properties. `columns`, when given, is the same text laid out
// in columns, shown instead on a screen too low for `text`.
void long_result_box(QMessageBox::Icon icon, const QString &text,
                     const QString &columns = QString());

// "Да" and "Нет", in the message font, shown modally; true for "Да". With
// `no_by_default`, Enter and Escape both answer "Нет", for a question whose
// "Да" loses something.
bool question_box(const QString &text, QMessageBox::Icon icon = QMessageBox::NoIcon,
                  bool no_by_default = false);

// A question with buttons of its own, the first the default, in the
// message font; the index of the button chosen, `escape` for Escape.
int choice_box(const QString &text, const QStringList &buttons, int escape,
               QMessageBox::Icon icon = QMessageBox::Question);
