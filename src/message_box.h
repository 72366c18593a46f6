#pragma once

#include <QMessageBox>

// A box with one "Ok" button, in the message font, shown modally.
void result_box(QMessageBox::Icon icon, const QString &text);
