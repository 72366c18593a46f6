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
