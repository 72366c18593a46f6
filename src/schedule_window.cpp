#include "schedule_window.h"

#include "box_stock.h"
#include "message_box.h"
#include "print_dialog.h"
#include "schedule.h"
#include "schedule_delegate.h"
#include "schedule_history.h"
#include "schedule_model.h"
#include "widget.h"
#include "widget_menu.h"
#include "widget_state.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <functional>

// Names and messages come from the user and the program: never rich text.
static void set_up_line(QLabel *label, const char *name)
{
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
}

ScheduleWindow::ScheduleWindow(QWidget *main_window)
    : QWidget(main_window, Qt::Window)
    , main(main_window)
    , form(main_form(main_window))
    , model(new ScheduleModel(form, this))
    , warnings(new QLabel(this))
    , warnings_area(new QScrollArea(this))
    , table(new QTableView(this))
    , delegate(new ScheduleDelegate(this))
    , status(new QLabel(this))
    , device_state(new QLabel(this))
    , verify(new QPushButton(tr("Проверить устройство…"), this))
{
    setObjectName(QStringLiteral("ScheduleWindow"));
    setWindowTitle(tr("Расписание — Vellomin"));
    set_up_line(warnings, "warnings");
    warnings->setStyleSheet(QStringLiteral("color: #8b1a1a;"));
    warnings_area->setObjectName(QStringLiteral("warnings_area"));
    warnings_area->setFrameShape(QFrame::NoFrame);
    warnings_area->setWidgetResizable(true);
    warnings_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    warnings_area->setWidget(warnings);
    warnings->hide();
    warnings_area->setFixedHeight(0);
    warnings_area->hide();
    set_up_table();
    set_up_line(status, "status");
    set_up_line(device_state, "device_state");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(table, 1);
    layout->addWidget(warnings_area);
    layout->addWidget(status);
    layout->addWidget(device_state);
    layout->addLayout(build_buttons());
    QFont font = main->font();
    font.setPointSize(16);
    set_font_on_children(this, font);
    model->set_look(table->font(), palette().text());
    named_box = form.box->currentIndex();
    follow_main_form();

    // F1 and F2 here too.
    addActions(main->actions());
    build_commands();
    refresh();
    show_device_state(static_cast<Widget *>(main)->device_state_text());
    if (form.box->currentIndex() >= 0 && form.call->currentIndex() >= 0)
        set_current(form.box->currentIndex(), FIRST_CALL_COLUMN + form.call->currentIndex());
    table->setFocus();
    fit_to_table();
}

void ScheduleWindow::set_up_table()
{
    table->setObjectName(QStringLiteral("table"));
    //: What a screen reader calls the schedule window's table.
    table->setAccessibleName(tr("Расписание"));
    table->setModel(model);
    // Typing and double-click edit the cell; Enter goes to the slot.
    table->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    table->setItemDelegate(delegate);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->setTabKeyNavigation(false);
    table->installEventFilter(this);
    table->viewport()->installEventFilter(this);
    // Enter on a cell that is not being edited activates it; a double-click
    // that starts an edit does not.
    connect(table, &QTableView::activated, this, &ScheduleWindow::go_to);
    connect(model, &ScheduleModel::dataChanged, this, &ScheduleWindow::cells_changed);
    connect(model, &ScheduleModel::edited, this, &ScheduleWindow::edited);
    hook_up_editing();
}

QHBoxLayout *ScheduleWindow::build_buttons()
{
    auto *save = new QPushButton(tr("Сохранить в файл"), this);
    save->setObjectName(QStringLiteral("save"));
    save->setToolTip(tr("Ctrl+S: сохранить в settings.cfg, без устройства"));
    // A click must not take the focus from an entry still open: its
    // refusal would drop it, and the rest would be saved without it.
    save->setFocusPolicy(Qt::TabFocus);
    auto *print = new QPushButton(tr("Печать расписания…"), this);
    auto *close = new QPushButton(tr("Закрыть"), this);
    verify->setObjectName(QStringLiteral("verify"));
    connect(save, &QPushButton::clicked, this, &ScheduleWindow::save_file);
    connect(print, &QPushButton::clicked, this, [this] { print_schedule_dialog(main); });
    connect(verify, &QPushButton::clicked, this, &verify_device);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {save, print, verify})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    return buttons;
}

// Every change of the schedule that the main window makes starts from one
// of these widgets, so listening to them here needs nothing of the main
// window: no signal of its own and no line in its handlers. Its handlers
// were connected by name when its form was set up, before these, so each
// signal reaches them first and the cell shows the state they have just
// left. One signal per change, and only the cells it touches.
void ScheduleWindow::follow_main_form()
{
    const auto follow = [this](auto *sender, auto signal, std::function<void()> changed) {
        connect(sender, signal, this, [this, changed] {
            if (showing_in_main)
                return;
            // Shown afresh when the window comes back.
            if (!isVisible()) {
                stale = true;
                return;
            }
            changed();
        });
    };
    const auto slot_cell = [this] {
        model->cell_changed(form.box->currentIndex(),
                            FIRST_CALL_COLUMN + form.call->currentIndex());
    };
    follow(form.time, &QTimeEdit::timeChanged, slot_cell);
    // The flag is stored on clicked(); what else ticks the box (a read from
    // the device, another slot) changes no flag or comes with a button.
    follow(form.on, &QCheckBox::clicked, slot_cell);
    follow(form.name, &QLineEdit::textChanged,
           [this] { model->cell_changed(form.box->currentIndex(), NAME_COLUMN); });
    // The box left shows its own name again, not the field's.
    follow(form.box, qOverload<int>(&QComboBox::currentIndexChanged), [this] {
        model->cell_changed(named_box, NAME_COLUMN);
        named_box = form.box->currentIndex();
    });
    if (form.history)
        connect(form.history, &ScheduleHistory::restored, this, [this] {
            if (isVisible())
                show_restored();
            else
                stale = true;
        });
    for (QAbstractButton *button : {form.connect_button, form.read_all, form.save_all}) {
        follow(button, &QAbstractButton::clicked, [this] {
            verify->setEnabled(DevHandle != nullptr);
            model->all_changed();
        });
    }
}

// The table's own commands, on its context menu and on keys.
void ScheduleWindow::build_commands()
{
    const struct
    {
        const char *text;
        QKeySequence keys;
        std::function<void()> run;
    } commands[] = {
        //: Fills a box's first calls with times spread over the day; "N" stands as it is.
        {QT_TRANSLATE_NOOP("ScheduleWindow", "N раз в день…"), QKeySequence(Qt::CTRL | Qt::Key_N),
         [this] { fill_day(); }},
        {QT_TRANSLATE_NOOP("ScheduleWindow", "Скопировать время во все ячейки"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { copy_to_all(); }},
        //: Adds pills to what the box of the table's current row has left.
        {QT_TRANSLATE_NOOP("ScheduleWindow", "Пополнить запас…"), QKeySequence(),
         [this] { refill(); }},
        {QT_TRANSLATE_NOOP("ScheduleWindow", "Сохранить в файл"),
         QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save_file(); }},
    };
    // Built at each request, of the actions the table has then.
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, &ScheduleWindow::show_table_menu);
    // Undo and redo are the main window's, one history for both.
    QAction *history[] = {main->findChild<QAction *>(QStringLiteral("undo_action")),
                          main->findChild<QAction *>(QStringLiteral("redo_action"))};
    if (history[0] && history[1]) {
        table->addActions({history[0], history[1]});
        auto *separator = new QAction(table);
        separator->setSeparator(true);
        table->addAction(separator);
    }
    for (const auto &command : commands) {
        auto *action = new QAction(tr(command.text), table);
        action->setShortcut(command.keys);
        connect(action, &QAction::triggered, this, command.run);
        table->addAction(action);
    }
}

// In the window's font: the toolkit's own menu of actions takes a small
// default one.
void ScheduleWindow::show_table_menu(const QPoint &pos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("table_menu"));
    menu.setFont(table->font());
    menu.addActions(table->actions());
    menu.exec(table->viewport()->mapToGlobal(pos));
}

void ScheduleWindow::set_current(int row, int column)
{
    table->setCurrentIndex(model->index(row, column));
}

void ScheduleWindow::refresh()
{
    stale = false;
    named_box = form.box->currentIndex();
    // Everything is measured below, not cell by cell on the way.
    measuring_all = true;
    model->reload();
    measuring_all = false;
    delegate->forget_sizes();
    verify->setEnabled(DevHandle != nullptr);
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    fit_name_column();
    show_warnings(0, model->rowCount() - 1);
}

// Every change: the warnings from the state, and the changed cells alone
// measured, so that a time or a name is never cut off.
void ScheduleWindow::cells_changed(const QModelIndex &top_left, const QModelIndex &bottom_right)
{
    if (measuring_all)
        return;
    show_warnings(top_left.row(),
                  bottom_right.column() >= FIRST_CALL_COLUMN ? bottom_right.row() : -1);
    for (int c = qMax(top_left.column(), FIRST_CALL_COLUMN); c <= bottom_right.column(); ++c)
        table->resizeColumnToContents(c);
    const int grid = table->showGrid() ? 1 : 0;
    for (int r = top_left.row(); r <= bottom_right.row(); ++r) {
        int height = table->rowHeight(r);
        for (int c = top_left.column(); c <= bottom_right.column(); ++c)
            height = qMax(height, table->sizeHintForIndex(model->index(r, c)).height() + grid);
        if (height > table->rowHeight(r))
            table->setRowHeight(r, height);
    }
    fit_name_column();
}

// The calls' warnings of the boxes first..last are read afresh, the rest
// are kept: they ask the time of day of every call, which takes the
// system's time zone each time. The names' are cheap and always read.
void ScheduleWindow::show_warnings(int first, int last)
{
    const Schedule s = shown_schedule(form);
    box_call_warnings.resize(s.boxes);
    for (int b = qMax(first, 0); b <= last && b < s.boxes; ++b)
        box_call_warnings[b]
            = call_warnings(s, b, [this](int slot) { return model->time_of_day(slot); });
    QStringList found;
    for (int b = 0; b < s.boxes; ++b)
        found << box_call_warnings[b] << name_warnings(s, b);
    found << current_stock_warnings();
    //: Above the list of what is likely a mistake in the schedule.
    const QString text = found.isEmpty()
        ? QString()
        : tr("Проверьте:") + QStringLiteral("\n• ") + found.join(QStringLiteral("\n• "));
    if (warnings->text() == text)
        return;
    warnings->setText(text);
    place_warnings(true);
}

// How high the warnings' list is for text `width` wide, at most `most`
// but never less than a few lines: beyond that it scrolls.
int ScheduleWindow::warnings_room(int width, int most) const
{
    const int needed = warnings->heightForWidth(width);
    const int least = qMin(needed, warnings->fontMetrics().lineSpacing() * 3);
    return qMax(least, qMin(needed, most));
}

// The warnings take their room below the table, whose rows stay where
// they are: the window grows by it, as far as its screen goes down, and
// gives it back when they go. Otherwise (`grow_window` false, or the
// window hidden) the list keeps at most the room it had.
void ScheduleWindow::place_warnings(bool grow_window)
{
    const bool any = !warnings->text().isEmpty();
    const int spacing = layout()->spacing();
    const int old_room = warnings_area->isHidden() ? 0 : warnings_area->minimumHeight();
    const int old_band = warnings_area->isHidden() ? 0 : old_room + spacing;
    // Taken before the list changes: showing it may grow the window to the
    // layout's new least size at once.
    const int old_height = height();
    int room = 0;
    if (any) {
        const QMargins margins = layout()->contentsMargins();
        int most = old_room;
        if (grow_window && isVisible()) {
            most = QWIDGETSIZE_MAX;
            if (const QScreen *screen = this->screen())
                most = old_band - spacing + screen->availableGeometry().bottom()
                    - frameGeometry().bottom();
        }
        room = warnings_room(width() - margins.left() - margins.right(), most);
    }
    warnings_area->setFixedHeight(room);
    warnings->setVisible(any);
    warnings_area->setVisible(any);

    const int band = any ? room + spacing : 0;
    // A hidden window is fitted whole as it shows again.
    if (!isVisible() && band != old_band)
        refit_on_show = true;
    if (grow_window && isVisible() && band != old_band) {
        // The window's least height is the layout's, which must first let
        // the list go.
        layout()->activate();
        resize(width(), old_height + band - old_band);
    }
}

// A narrower window wraps the warnings into more lines.
void ScheduleWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (event->oldSize().width() != event->size().width() && !warnings_area->isHidden())
        place_warnings(false);
}

// The name column takes the room left over, but never less than its
// widest name: a table wider than the window scrolls instead.
int ScheduleWindow::name_column_width() const
{
    const QAbstractItemView *view = table;
    return qMax(view->sizeHintForColumn(NAME_COLUMN),
                table->horizontalHeader()->sectionSizeHint(NAME_COLUMN));
}

void ScheduleWindow::fit_name_column()
{
    QHeaderView *header = table->horizontalHeader();
    int others = 0;
    for (int c = 0; c < model->columnCount(); ++c)
        others += c == NAME_COLUMN ? 0 : table->columnWidth(c);
    const int needed = name_column_width();
    const bool fits = others + needed <= table->viewport()->width();
    if (fits) {
        if (header->sectionResizeMode(NAME_COLUMN) != QHeaderView::Stretch)
            header->setSectionResizeMode(NAME_COLUMN, QHeaderView::Stretch);
        return;
    }
    if (header->sectionResizeMode(NAME_COLUMN) != QHeaderView::Interactive)
        header->setSectionResizeMode(NAME_COLUMN, QHeaderView::Interactive);
    if (table->columnWidth(NAME_COLUMN) != needed)
        table->setColumnWidth(NAME_COLUMN, needed);
}

void ScheduleWindow::fit_to_table()
{
    int room = 0;
    const QSize wanted = wanted_size(&room);
    if (!warnings_area->isHidden())
        warnings_area->setFixedHeight(room);
    // Never below the layout's least size, which a later change of the
    // warnings would otherwise bring back as a jump.
    layout()->activate();
    resize(wanted.expandedTo(minimumSizeHint()));
}

// The size that shows every row and every warning, as far as the screen
// allows; the warnings' room, which gives way first, in `room_for_warnings`.
QSize ScheduleWindow::wanted_size(int *room_for_warnings)
{
    int width = table->frameWidth() * 2 + table->verticalScrollBar()->sizeHint().width();
    // The other columns fit their cells already; the name column
    // stretches, so ask what it needs.
    for (int c = 0; c < model->columnCount(); ++c)
        width += c == NAME_COLUMN ? name_column_width() : table->columnWidth(c);
    int height = table->frameWidth() * 2 + table->horizontalHeader()->height();
    for (int r = 0; r < model->rowCount(); ++r)
        height += table->rowHeight(r);
    const QMargins margins = layout()->contentsMargins();
    const int spacing = layout()->spacing();
    const int band = warnings_area->isHidden() ? 0 : warnings_area->minimumHeight() + spacing;
    QSize wanted(qMax(width + margins.left() + margins.right(), minimumSizeHint().width()),
                 height + sizeHint().height() - table->sizeHint().height() - band);
    QSize most(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (const QScreen *screen = main->screen())
        most = screen->availableSize() * 9 / 10;
    // A table wider than the screen scrolls sideways, under its last row.
    if (wanted.width() > most.width())
        wanted.rheight() += table->horizontalScrollBar()->sizeHint().height();
    // No narrower than the layout allows, which decides how the warnings wrap.
    wanted = wanted.boundedTo(most).expandedTo(QSize(qMax(400, minimumSizeHint().width()), 200));
    if (!warnings_area->isHidden()) {
        const int room = warnings_room(wanted.width() - margins.left() - margins.right(),
                                       most.height() - wanted.height() - spacing);
        wanted.rheight() = qMin(most.height(), wanted.height() + room + spacing);
        if (room_for_warnings)
            *room_for_warnings = room;
    }
    return wanted;
}

// The status line: what was saved, or why an entry was refused.
void ScheduleWindow::show_status(const QString &text)
{
    refusal_shown.clear();
    delegate->describe_edit(QString());
    if (status->text() == text)
        return;
    status->setText(text);
    // A hint that wraps must not push rows of the table out of sight.
    if (status->heightForWidth(status->width()) > status->height())
        fit_to_table();
}

// Why an entry was refused, on the status line and on its editor, for as
// long as the entry stays open.
void ScheduleWindow::show_refusal(const QString &text)
{
    show_status(text);
    refusal_shown = text;
    delegate->describe_edit(text);
}

void ScheduleWindow::drop_refusal()
{
    if (!refusal_shown.isEmpty())
        show_status(QString());
}

bool ScheduleWindow::save_file()
{
    // An entry still being typed goes in first, unless it is refused.
    if (!delegate->finish_edit()) {
        const QString why = refusal_shown;
        //: %1 says why the entry still open in the table was refused.
        show_refusal(tr("settings.cfg не сохранён: %1").arg(why));
        refusal_shown = why;
        return false;
    }
    if (!static_cast<Widget *>(main)->save_file()) {
        show_status(tr("settings.cfg не сохранён."));
        return false;
    }
    show_status(saved_text());
    return true;
}

bool ScheduleWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == table && event->type() == QEvent::KeyPress
        && table_key(static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == table->viewport() && event->type() == QEvent::Resize)
        fit_name_column();
    return QWidget::eventFilter(watched, event);
}

// Tab, Space and Delete on a cell that is not being edited.
bool ScheduleWindow::table_key(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool back = event->key() == Qt::Key_Backtab
        || (event->key() == Qt::Key_Tab && mods == Qt::ShiftModifier);
    if (back || (event->key() == Qt::Key_Tab && mods == Qt::NoModifier)) {
        step(back ? -1 : 1);
        return true;
    }
    const int slot = model->slot_at(table->currentIndex());
    if (slot < 0 || mods != Qt::NoModifier)
        return false;
    // A call that was never given a time is not switched on at a time
    // nobody chose: its cell opens for one.
    if (event->key() == Qt::Key_Space && !is_used[slot] && !time_set[slot])
        table->edit(table->currentIndex());
    else if (event->key() == Qt::Key_Space)
        model->switch_call(slot, is_used[slot] == 0);
    else if (event->key() == Qt::Key_Delete)
        model->switch_call(slot, false);
    else
        return false;
    return true;
}

void ScheduleWindow::showEvent(QShowEvent *event)
{
    if (stale)
        refresh();
    if (refit_on_show) {
        refit_on_show = false;
        fit_to_table();
    }
    QWidget::showEvent(event);
}

void ScheduleWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

// The same as picking the box and the call in the main window's selectors:
// their handlers show the slot there.
void ScheduleWindow::go_to(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    form.box->setCurrentIndex(index.row());
    const bool call = model->slot_at(index) >= 0;
    if (call)
        form.call->setCurrentIndex(index.column() - FIRST_CALL_COLUMN);
    main->raise();
    main->activateWindow();
    // The keys typed next go where the cell's value is: the time at its
    // hours, the name, or the box.
    if (call) {
        form.time->setFocus(Qt::OtherFocusReason);
        form.time->setSelectedSection(QDateTimeEdit::HourSection);
    } else if (index.column() == NAME_COLUMN) {
        form.name->setFocus(Qt::OtherFocusReason);
        form.name->selectAll();
    } else {
        form.box->setFocus(Qt::OtherFocusReason);
    }
}

void ScheduleWindow::edit_call(int slot)
{
    if (slot < 0 || slot >= NUM_CALLS)
        return;
    set_current(slot / NUM_BOX_CALL, FIRST_CALL_COLUMN + slot % NUM_BOX_CALL);
    table->setFocus(Qt::OtherFocusReason);
    table->edit(table->currentIndex());
}

void ScheduleWindow::show_device_state(const QString &text)
{
    device_state->setText(text);
}

void ScheduleWindow::finish_or_drop_edit()
{
    if (!delegate->finish_edit())
        delegate->drop_edit();
}

// After undo or redo: every cell may have changed, and the file no longer
// holds what the window shows unless the step went back to it.
void ScheduleWindow::show_restored()
{
    model->all_changed();
    show_status(form.history->is_saved() ? QString()
                                         //: After undo or redo, when the window differs
                                         //: from the last save.
                                         : tr("Изменения не сохранены в settings.cfg."));
}

void show_schedule_window(QWidget *main_window)
{
    auto *window = main_window->findChild<ScheduleWindow *>();
    if (!window) {
        window = new ScheduleWindow(main_window);
        // Below the main window, so that both stay in view.
        window->move(main_window->frameGeometry().bottomLeft() + QPoint(0, 8));
    } else {
        window->refresh();
    }
    window->show();
    window->raise();
    window->activateWindow();
}
