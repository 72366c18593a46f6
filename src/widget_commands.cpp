#include "ui_widget.h"
#include "widget.h"

#include "message_box.h"
#include "widget_state.h"

#include <QCloseEvent>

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

// What Save all and a confirmed close both do; false when the settings
// could not be saved, which the user has been told.
bool Widget::save_schedule()
{
    // A name still being typed has not finished editing yet.
    store_typed_name();
    const int errw = data_transfer();
    show_message(errw, 1);
    return conf_set_val();
}

bool Widget::save_file()
{
    store_typed_name();
    return conf_set_val();
}

void Widget::show_message(int e, char t)
{
    if (e)
        result_box(QMessageBox::Information, t ? tr("Данные сохранены") : tr("Данные получены"));
    else
        result_box(QMessageBox::Warning, tr("Ошибка передачи данных"));
}

void Widget::closeEvent(QCloseEvent *event)
{
    if (!question_box(tr("Закрыть программу?"))) {
        event->ignore();
        return;
    }
    // Settings that could not be saved stay in the window, unless the user
    // gives them up; meanwhile the disk can be freed or the folder put back.
    if (!save_schedule()
        && !question_box(tr("Настройки не сохранены. Закрыть программу без сохранения?"),
                         QMessageBox::Warning, true)) {
        event->ignore();
        return;
    }
    event->accept();
}
