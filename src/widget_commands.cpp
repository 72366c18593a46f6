#include "ui_widget.h"
#include "widget.h"

#include "message_box.h"
#include "widget_state.h"

#include <QCloseEvent>
#include <QPushButton>

void Widget::on_Btn_ReadAll_clicked()
{
    const int err = data_read();
    if (err)
        prep_gui();
    show_message(err, 0);
}

void Widget::on_SaveButton_clicked()
{
    save_schedule();
}

// What Save all and a confirmed close both do.
void Widget::save_schedule()
{
    // A name still being typed has not finished editing yet.
    store_typed_name();
    const int errw = data_transfer();
    show_message(errw, 1);
    conf_set_val();
}

void Widget::show_message(int e, char t)
{
    if (e)
        result_box(QMessageBox::Information,
                   t ? QStringLiteral("Данные сохранены") : QStringLiteral("Данные получены"));
    else
        result_box(QMessageBox::Warning, QStringLiteral("Ошибка передачи данных"));
}

void Widget::closeEvent(QCloseEvent *event)
{
    QMessageBox ms;
    QPushButton *yes = ms.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton *no = ms.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    ms.setFont(msg_fnt);
    yes->setFont(msg_fnt);
    no->setFont(msg_fnt);
    ms.setText(QStringLiteral("Закрыть программу?"));
    ms.exec();
    if (ms.clickedButton() != yes) {
        event->ignore();
        return;
    }
    save_schedule();
    event->accept();
}
