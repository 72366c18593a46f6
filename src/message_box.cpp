#include "message_box.h"

#include <QPushButton>

QFont msg_fnt;

void set_up_message_font()
{
    msg_fnt.setPointSize(18);
}

void result_box(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox msinfo;
    msinfo.setFont(msg_fnt);
    QPushButton *ok = msinfo.addButton(QStringLiteral("Ok"), QMessageBox::AcceptRole);
    ok->setFont(msg_fnt);
    msinfo.setIcon(icon);
    msinfo.setText(text);
    msinfo.exec();
}

bool question_box(const QString &text, QMessageBox::Icon icon, bool no_by_default)
{
    QMessageBox ms;
    QPushButton *yes = ms.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton *no = ms.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    ms.setFont(msg_fnt);
    yes->setFont(msg_fnt);
    no->setFont(msg_fnt);
    if (no_by_default) {
        ms.setDefaultButton(no);
        ms.setEscapeButton(no);
    }
    ms.setIcon(icon);
    ms.setText(text);
    ms.exec();
    return ms.clickedButton() == yes;
}
