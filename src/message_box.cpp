#include "message_box.h"

#include "widget_state.h"

#include <QPushButton>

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
