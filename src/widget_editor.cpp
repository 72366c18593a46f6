#include "ui_widget.h"
#include "widget.h"

#include "alarm_time.h"
#include "schedule_model.h"
#include "widget_state.h"

// Sets idx from the two selectors; false when one of them is empty.
bool Widget::select_slot()
{
    const int box = ui->comboBox->currentIndex();
    if (box < 0)
        return false;
    const int call = ui->comboBox_2->currentIndex();
    if (call < 0)
        return false;
    idx = ScheduleModel::slot(box, call);
    return true;
}

void Widget::set_editor_time(const QDateTime &when)
{
    program_sets_time = true;
    ui->timeEdit1->setDateTime(when);
    program_sets_time = false;
}

// A passed alarm is shown at its next occurrence, not replaced by the clock;
// a slot never set shows the current minute. What the editor shows becomes
// the slot's time.
void Widget::show_slot_time()
{
    const quint32 now = unix_seconds(QDateTime::currentDateTime());
    const quint32 shown = first_after(u_time[idx], now);
    if (shown > now) {
        dt.setSecsSinceEpoch(shown);
        set_editor_time(dt);
    } else {
        set_editor_time(whole_minute(QDateTime::currentDateTime()));
    }
    // The editor emits nothing when the time of day did not change.
    u_time[idx] = unix_seconds(ui->timeEdit1->dateTime());
}

void Widget::on_comboBox_currentIndexChanged(int index)
{
    const bool slot = select_slot();
    if (slot)
        show_slot_time();
    // The name belongs to the box, calls or not; a stale name in the field
    // would be stored over this box's own.
    ui->lineEdit1->setText(drug_name[index]);
    if (slot)
        ui->checkBox1->setChecked(is_used[idx] != 0);
}

void Widget::on_comboBox_2_currentIndexChanged(int)
{
    if (!select_slot())
        return;
    show_slot_time();
    ui->checkBox1->setChecked(is_used[idx] != 0);
}

void Widget::on_timeEdit1_timeChanged(const QTime &)
{
    if (!select_slot())
        return;
    if (!program_sets_time)
        time_set[idx] = 1;
    const QDateTime edited = ui->timeEdit1->dateTime();
    // A time the user sets is the next dose at that time of day, today if
    // it is still ahead, whatever date the editor was showing, and to the
    // minute: the seconds the editor carries are not the user's.
    u_time[idx] = unix_seconds(program_sets_time ? edited
                                                 : next_occurrence(whole_minute(edited).time(),
                                                                   QDateTime::currentDateTime()));
}

void Widget::on_checkBox1_clicked()
{
    if (!select_slot())
        return;
    is_used[idx] = ui->checkBox1->isChecked() ? 1 : 0;
    // Switched on here, the call takes the time that the editor shows
    // beside the box: the user has seen it.
    if (is_used[idx])
        time_set[idx] = 1;
}

void Widget::on_lineEdit1_editingFinished()
{
    store_typed_name();
}

// The name in the field belongs to the box selected now.
void Widget::store_typed_name()
{
    const int box = ui->comboBox->currentIndex();
    if (box < 0)
        return;
    drug_name[box] = name_in_field(*ui->lineEdit1, drug_name[box]);
}

QString name_in_field(const QLineEdit &field, const QString &stored)
{
    const QString text = field.text();
    return text == stored.left(field.maxLength()) ? stored : text;
}

void Widget::on_Btn_CLR_clicked()
{
    // Cleared as an edit, so that leaving the field still finishes editing
    // and the empty name reaches the box.
    ui->lineEdit1->selectAll();
    ui->lineEdit1->del();
    ui->lineEdit1->setFocus(Qt::OtherFocusReason);
}
