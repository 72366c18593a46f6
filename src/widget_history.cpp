// Undo and redo in the main window: the steps its edits make, the keys and
// the commands, and the window shown afresh after a step.

#include "ui_widget.h"
#include "widget.h"

#include "schedule_history.h"
#include "schedule_window.h"
#include "widget_state.h"

#include <QAction>
#include <QKeyEvent>

#include <functional>

// Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo, whichever the user knows.
static bool is_history_key(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Z
            && (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)))
        || (key->key() == Qt::Key_Y && mods == Qt::ControlModifier);
}

namespace {

// While a field's own text is being edited, Ctrl+Z is the field's; once
// its editing is over, the keys go to the schedule's steps.
class HistoryKeys : public QObject
{
public:
    HistoryKeys(QObject *parent, std::function<bool()> editing)
        : QObject(parent)
        , editing(std::move(editing))
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Not taking the override leaves the keys to the window's commands.
        if (event->type() == QEvent::ShortcutOverride
            && is_history_key(static_cast<QKeyEvent *>(event)) && !editing())
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> editing;
};

} // namespace

// A step is one finished edit: a time when its editing ends or another
// slot is chosen, a name when its editing ends, a click on the switch,
// a read from the device. These run after the form's own handlers, which
// were connected by name first, so the state holds the edit.
void Widget::hook_up_history()
{
    history = new ScheduleHistory(this);
    const auto record = [this] { history->record(); };
    connect(ui->timeEdit1, &QTimeEdit::editingFinished, history, record);
    connect(ui->checkBox1, &QCheckBox::clicked, history, record);
    connect(ui->comboBox, qOverload<int>(&QComboBox::currentIndexChanged), history, record);
    connect(ui->comboBox_2, qOverload<int>(&QComboBox::currentIndexChanged), history, record);
    connect(ui->Btn_CLR, &QAbstractButton::clicked, this, [this] { clearing_name = true; });
    connect(ui->lineEdit1, &QLineEdit::editingFinished, history, [this] {
        const int box = ui->comboBox->currentIndex();
        const bool cleared = clearing_name && box >= 0 && drug_name[box].isEmpty();
        clearing_name = false;
        //: An undo step: the main window's button that empties the name.
        history->record(cleared ? tr("очистка названия") : QString());
    });
    connect(ui->Btn_ReadAll, &QAbstractButton::clicked, history, [this] {
        //: An undo step: every call read from the device.
        history->record(tr("чтение из устройства"));
    });
    connect(history, &ScheduleHistory::restored, this, &Widget::show_restored);

    // The name field's own undo while its text differs from the box's name;
    // the time editor's steps are the schedule's at once.
    ui->lineEdit1->installEventFilter(new HistoryKeys(this, [this] {
        const int box = ui->comboBox->currentIndex();
        return box >= 0 && name_in_field(*ui->lineEdit1, drug_name[box]) != drug_name[box];
    }));
    ui->timeEdit1->installEventFilter(new HistoryKeys(this, [] { return false; }));

    const struct
    {
        const char *name;
        QList<QKeySequence> keys;
        void (Widget::*run)();
    } commands[] = {
        {"undo_action", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &Widget::undo},
        {"redo_action",
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         &Widget::redo},
    };
    for (const auto &command : commands) {
        auto *action = new QAction(this);
        action->setObjectName(QLatin1String(command.name));
        action->setShortcuts(command.keys);
        connect(action, &QAction::triggered, this, command.run);
        addAction(action);
    }
    connect(history, &ScheduleHistory::steps_changed, this, &Widget::update_history_actions);
    history->reset();
}

void Widget::update_history_actions()
{
    auto *undo = findChild<QAction *>(QStringLiteral("undo_action"));
    auto *redo = findChild<QAction *>(QStringLiteral("redo_action"));
    if (!undo || !redo)
        return;
    undo->setEnabled(history->can_undo());
    redo->setEnabled(history->can_redo());
    //: The undo command, named after the step it takes back: "Отменить «ввод времени»".
    undo->setText(history->can_undo() ? tr("Отменить «%1»").arg(history->undo_name())
                                      : tr("Отменить"));
    //: The redo command, named after the step it brings back: "Повторить «ввод времени»".
    redo->setText(history->can_redo() ? tr("Повторить «%1»").arg(history->redo_name())
                                      : tr("Повторить"));
}

// An entry open in the schedule window goes in first, as a step of its
// own, unless it is refused: then it is given up, since the schedule it
// was typed over is about to change.
static void finish_open_entry(QWidget *main_window)
{
    if (auto *window = main_window->findChild<ScheduleWindow *>())
        window->finish_or_drop_edit();
}

void Widget::undo()
{
    store_typed_name();
    finish_open_entry(this);
    history->undo();
}

void Widget::redo()
{
    store_typed_name();
    finish_open_entry(this);
    history->redo();
}

// The selected slot and box as the step left them. The time the program
// puts into the editor is stored as it is, as when a slot is chosen.
void Widget::show_restored()
{
    if (select_slot()) {
        show_slot_time();
        ui->checkBox1->setChecked(is_used[idx] != 0);
    }
    const int box = ui->comboBox->currentIndex();
    if (box >= 0)
        ui->lineEdit1->setText(drug_name[box]);
}
