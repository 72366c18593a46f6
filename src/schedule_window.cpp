#include "schedule_window.h"

#include "export_target.h"
#include "message_box.h"
#include "print_job.h"
#include "schedule.h"
#include "schedule_delegate.h"
#include "schedule_print.h"
#include "widget.h"
#include "widget_state.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolTip>
#include <QVBoxLayout>

static MainForm main_form(QWidget *main)
{
    MainForm form;
    form.box = main->findChild<QComboBox *>(QStringLiteral("comboBox"));
    form.call = main->findChild<QComboBox *>(QStringLiteral("comboBox_2"));
    form.time = main->findChild<QTimeEdit *>(QStringLiteral("timeEdit1"));
    form.on = main->findChild<QCheckBox *>(QStringLiteral("checkBox1"));
    form.name = main->findChild<QLineEdit *>(QStringLiteral("lineEdit1"));
    form.connect_button = main->findChild<QAbstractButton *>(QStringLiteral("ConnectButton"));
    form.read_all = main->findChild<QAbstractButton *>(QStringLiteral("Btn_ReadAll"));
    form.save_all = main->findChild<QAbstractButton *>(QStringLiteral("SaveButton"));
    form.clear_name = main->findChild<QAbstractButton *>(QStringLiteral("Btn_CLR"));
    return form;
}

// The schedule as the user sees it in the main window: the name in the field
// is the selected box's, as Save all would store it, even before editing
// finishes.
static Schedule shown_schedule(const MainForm &form)
{
    Schedule s = current_schedule();
    const int box = form.box ? form.box->currentIndex() : -1;
    if (form.name && box >= 0 && box < s.names.size())
        s.names[box] = name_in_field(*form.name, s.names[box]);
    return s;
}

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
    , warnings(new QLabel(this))
    , table(new QTableWidget(this))
    , delegate(new ScheduleDelegate(this))
    , status(new QLabel(this))
    , verify(new QPushButton(QStringLiteral("Проверить устройство…"), this))
{
    setObjectName(QStringLiteral("ScheduleWindow"));
    setWindowTitle(QStringLiteral("Расписание — Vellomin"));
    set_up_line(warnings, "warnings");
    warnings->setStyleSheet(QStringLiteral("color: #8b1a1a;"));
    set_up_table();
    set_up_line(status, "status");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(warnings);
    layout->addWidget(table, 1);
    layout->addWidget(status);
    layout->addLayout(build_buttons());
    QFont font = main->font();
    font.setPointSize(16);
    set_font_on_children(this, font);
    follow_main_form();

    // F1 and F2 here too.
    addActions(main->actions());
    build_commands();
    refresh();
    if (form.box->currentIndex() >= 0 && form.call->currentIndex() >= 0)
        table->setCurrentCell(form.box->currentIndex(),
                              FIRST_CALL_COLUMN + form.call->currentIndex());
    table->setFocus();
    fit_to_table();
}

void ScheduleWindow::set_up_table()
{
    table->setObjectName(QStringLiteral("table"));
    // Typing starts an edit; double-click and Enter go to the slot.
    table->setEditTriggers(QAbstractItemView::AnyKeyPressed);
    table->setItemDelegate(delegate);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->setTabKeyNavigation(false);
    table->installEventFilter(this);
    // Double-click, and Enter on the current cell, both activate it.
    connect(table, &QTableWidget::activated, this, &ScheduleWindow::go_to);
    hook_up_editing();
}

QHBoxLayout *ScheduleWindow::build_buttons()
{
    auto *save = new QPushButton(QStringLiteral("Сохранить в файл"), this);
    save->setObjectName(QStringLiteral("save"));
    save->setToolTip(QStringLiteral("Ctrl+S: сохранить в settings.cfg, без устройства"));
    auto *print = new QPushButton(QStringLiteral("Печать расписания…"), this);
    auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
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

// Every change of the schedule starts from one of these widgets, so
// listening to them here needs nothing of the main window: no signal of
// its own and no line in its handlers. Its handlers were connected by
// name when its form was set up, before these, so each signal reaches
// them first and the overview reads the state they have just left.
void ScheduleWindow::follow_main_form()
{
    auto changed = [this] { refresh(); };
    for (QComboBox *selector : {form.box, form.call})
        connect(selector, qOverload<int>(&QComboBox::currentIndexChanged), this, changed);
    connect(form.time, &QTimeEdit::timeChanged, this, changed);
    // The flag is stored on clicked(), which comes after toggled(); a read
    // from the device ticks the box without a click.
    connect(form.on, &QCheckBox::clicked, this, changed);
    connect(form.on, &QCheckBox::toggled, this, changed);
    connect(form.name, &QLineEdit::textChanged, this, changed);
    for (QAbstractButton *button :
         {form.connect_button, form.read_all, form.save_all, form.clear_name})
        connect(button, &QAbstractButton::clicked, this, changed);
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
        {"N раз в день…", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { fill_day(); }},
        {"Скопировать время во все ячейки", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
         [this] { copy_to_all(); }},
        {"Сохранить в файл", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save_file(); }},
    };
    table->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const auto &command : commands) {
        auto *action = new QAction(QString::fromUtf8(command.text), table);
        action->setShortcut(command.keys);
        connect(action, &QAction::triggered, this, command.run);
        table->addAction(action);
    }
}

static QTableWidgetItem *item_at(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    return item;
}

// One call's cell: its time and switch, and the time alone to edit.
void ScheduleWindow::show_call(const Schedule &s, int box, int call)
{
    const int i = s.slot(box, call);
    QTableWidgetItem *item = item_at(table, box, FIRST_CALL_COLUMN + call);
    const QString text = slot_time_text(s, i) + QStringLiteral(", ") + slot_switch_text(s, i);
    item->setText(text);
    item->setData(EDIT_TEXT_ROLE, s.has_time(i) ? time_text(s.times[i]) : QString());
    // A screen reader reads the cell alone, without its row or header.
    item->setData(Qt::AccessibleTextRole,
                  QStringLiteral("Ячейка %1, сигнал %2: %3").arg(box + 1).arg(call + 1).arg(text));
    item->setTextAlignment(Qt::AlignCenter);
    // Off is spelled out and struck through, so that it does not
    // depend on telling the grey from the black.
    QFont font = table->font();
    font.setStrikeOut(!s.on[i]);
    font.setBold(s.on[i]);
    font.setItalic(!s.has_time(i));
    item->setFont(font);
    item->setForeground(s.on[i] ? palette().text() : QBrush(Qt::gray));
}

void ScheduleWindow::show_box(const Schedule &s, int box)
{
    QTableWidgetItem *number = item_at(table, box, 0);
    number->setText(QString::number(box + 1));
    number->setTextAlignment(Qt::AlignCenter);
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
    item_at(table, box, NAME_COLUMN)->setText(s.names[box]);
    for (int c = 0; c < s.calls; ++c)
        show_call(s, box, c);
}

void ScheduleWindow::refresh()
{
    const Schedule s = shown_schedule(form);
    const QStringList found = schedule_warnings(s);
    const bool warnings_were_hidden = warnings->isHidden();
    warnings->setText(QStringLiteral("Проверьте:\n• ") + found.join(QStringLiteral("\n• ")));
    warnings->setVisible(!found.isEmpty());
    verify->setEnabled(DevHandle != nullptr);

    table->setRowCount(s.boxes);
    table->setColumnCount(FIRST_CALL_COLUMN + s.calls);
    QStringList headers = {QStringLiteral("Ячейка"), QStringLiteral("Название лекарства")};
    for (int c = 0; c < s.calls; ++c)
        headers << QStringLiteral("Сигнал %1").arg(c + 1);
    table->setHorizontalHeaderLabels(headers);
    for (int b = 0; b < s.boxes; ++b)
        show_box(s, b);
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Warnings that appear take their room from the table, which would
    // hide its last rows: the window grows instead, never shrinks.
    if (warnings_were_hidden && !found.isEmpty() && isVisible())
        resize(size().expandedTo(wanted_size()));
}

void ScheduleWindow::fit_to_table()
{
    resize(wanted_size());
}

QSize ScheduleWindow::wanted_size()
{
    int width = table->frameWidth() * 2 + table->verticalScrollBar()->sizeHint().width();
    // The name column stretches, so ask what each column needs.
    const QAbstractItemView *view = table;
    for (int c = 0; c < table->columnCount(); ++c)
        width += qMax(view->sizeHintForColumn(c), table->horizontalHeader()->sectionSizeHint(c));
    int height = table->frameWidth() * 2 + table->horizontalHeader()->height();
    for (int r = 0; r < table->rowCount(); ++r)
        height += table->rowHeight(r);
    const QMargins margins = layout()->contentsMargins();
    QSize wanted(qMax(width + margins.left() + margins.right(), minimumSizeHint().width()),
                 height + sizeHint().height() - table->sizeHint().height());
    if (const QScreen *screen = main->screen())
        wanted = wanted.boundedTo(screen->availableSize() * 9 / 10);
    return wanted.expandedTo(QSize(400, 200));
}

static QString saved_text()
{
    return QStringLiteral("Сохранено в settings.cfg, %1")
        .arg(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

// The status line: what was saved, or why an entry was refused.
void ScheduleWindow::show_status(const QString &text)
{
    status->setText(text);
    // A hint that wraps must not push rows of the table out of sight.
    if (status->heightForWidth(status->width()) > status->height())
        fit_to_table();
}

bool ScheduleWindow::save_file()
{
    // An entry still being typed goes in first, unless it is refused.
    if (!delegate->finish_edit())
        return false;
    if (!static_cast<Widget *>(main)->save_file()) {
        show_status(QStringLiteral("settings.cfg не сохранён."));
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
    const int slot = slot_at(table->currentIndex());
    if (slot < 0 || mods != Qt::NoModifier)
        return false;
    if (event->key() == Qt::Key_Space)
        switch_call(slot, is_used[slot] == 0);
    else if (event->key() == Qt::Key_Delete)
        switch_call(slot, false);
    else
        return false;
    return true;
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
    if (index.column() >= FIRST_CALL_COLUMN)
        form.call->setCurrentIndex(index.column() - FIRST_CALL_COLUMN);
    main->raise();
    main->activateWindow();
}

void show_schedule_window(QWidget *main_window)
{
    auto *window = main_window->findChild<ScheduleWindow *>();
    if (!window) {
        window = new ScheduleWindow(main_window);
        // Below the main window, so that both stay in view.
        window->move(main_window->frameGeometry().bottomLeft() + QPoint(0, 8));
    }
    window->refresh();
    window->show();
    window->raise();
    window->activateWindow();
}

// Where a PDF of the schedule goes unless the user picks another place: the
// documents folder, not the working folder, which is the program's own.
static QString default_pdf_path()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Расписание приёма лекарств.pdf"));
}

static void print_failed(const QString &reason)
{
    result_box(QMessageBox::Warning,
               QStringLiteral("Не удалось напечатать расписание: %1.").arg(reason));
}

// Through the checked writer of the PDF export; says where it went.
static void save_pdf(const Schedule &s, const QString &path, const QPageLayout &layout)
{
    const QString shown = QDir::toNativeSeparators(path);
    QString error;
    if (path.isEmpty())
        print_failed(QStringLiteral("не указан файл"));
    else if (!fit_for_export(path, QFileInfo(QStringLiteral("settings.cfg")).absoluteFilePath(),
                             error)
             || !write_schedule_pdf(s, path, error, layout))
        print_failed(QStringLiteral("%1: %2").arg(shown, error));
    else
        result_box(QMessageBox::Information,
                   QStringLiteral("Расписание сохранено в PDF-файл:\n%1").arg(shown));
}

// With no printer the print dialog has nothing to print on (on Windows it
// does not even open): the PDF is offered instead.
static void offer_pdf(QWidget *main_window, const Schedule &s)
{
    QMessageBox box;
    box.setFont(msg_fnt);
    QPushButton *save = box.addButton(QStringLiteral("Сохранить в PDF…"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    save->setFont(msg_fnt);
    cancel->setFont(msg_fnt);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.setIcon(QMessageBox::Warning);
    box.setText(QStringLiteral("Не найден ни один принтер. Расписание можно сохранить в "
                               "PDF-файл и напечатать позже или на другом компьютере."));
    box.exec();
    if (box.clickedButton() != save)
        return;
    QFileDialog files(main_window, QStringLiteral("Сохранить расписание в PDF"));
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    files.setDefaultSuffix(QStringLiteral("pdf"));
    files.setDirectory(QFileInfo(default_pdf_path()).path());
    files.selectFile(default_pdf_path());
    if (files.exec() == QDialog::Accepted && !files.selectedFiles().isEmpty())
        save_pdf(s, files.selectedFiles().first(), schedule_page_layout());
}

void print_schedule_on(QPrinter &printer, const Schedule &s)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        save_pdf(s, printer.outputFileName(), printer.pageLayout());
        return;
    }
    QString error;
    if (!print_on_printer(s, QDate::currentDate(), printer, error))
        print_failed(error);
}

void print_schedule_dialog(QWidget *main_window)
{
    const Schedule s = shown_schedule(main_form(main_window));
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        offer_pdf(main_window, s);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(schedule_page_layout());
    printer.setDocName(QStringLiteral("Расписание приёма лекарств"));
    QPrintDialog dialog(&printer, main_window);
    dialog.setWindowTitle(QStringLiteral("Печать расписания"));
    // Its own choice for Print to File is the working folder.
    if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
        file->setText(default_pdf_path());
    if (dialog.exec() == QDialog::Accepted)
        print_schedule_on(printer, s);
}

// On a low screen (1366x768 at 125 %) the help goes into two columns,
// the legend and the order of work beside the rest, and needs no scrolling.
void show_help()
{
    static const char *const icons[][2] = {
        {"connect_established", "Подключить устройство."},
        {"go_down_blue", "Прочитать все сигналы из устройства."},
        {"check", "Сохранить все: в устройство и в settings.cfg."},
        {"edit_2delete", "Очистить название лекарства."},
    };
    QString legend = QStringLiteral("<table cellpadding=2>");
    for (const auto &icon : icons)
        legend += QStringLiteral("<tr><td><img src=\":/images/images/%1.png\" width=24 height=24>"
                                 "</td><td>%2</td></tr>")
                      .arg(QLatin1String(icon[0]), QString::fromUtf8(icon[1]));
    legend
        += QStringLiteral("<tr><td align=center>☑</td><td>Флажок слева: сигнал включён.</td></tr>"
                          "</table>");
    static const char *const paragraphs[] = {
        "Порядок: подключите устройство → задайте время, включите сигналы, введите "
        "названия → сохраните всё. Прочитать и сохранить можно только после "
        "подключения.",
        "Закрытие окна: после «Да» всё уходит в устройство и в settings.cfg.",
        "Сигналы повторяются каждый день.",
        "F1 — справка, F2 — расписание, Ctrl+S — сохранить в settings.cfg без "
        "устройства. Правая кнопка мыши на окне — меню.",
        "В расписании наберите время (8, 14, 930, 9:30) или название прямо в ячейке. "
        "Tab, Shift+Tab — дальше, назад; пробел — вкл./выкл.; Delete — выкл.; Enter — к "
        "сигналу; Esc — закрыть; Ctrl+N — N раз в день; Ctrl+Shift+C — время во все "
        "ячейки.",
    };
    QStringList p;
    for (const char *paragraph : paragraphs)
        p << QStringLiteral("<p style=\"margin-top:8px; margin-bottom:0\">%1</p>")
                 .arg(QString::fromUtf8(paragraph));
    // The columns about as tall as each other.
    const QString left = legend + p[0] + p[2];
    const QString right = p[1] + p[3] + p[4];
    long_result_box(
        QMessageBox::Information, legend + p.join(QString()),
        QStringLiteral("<table width=\"100%\" cellspacing=0><tr>"
                       "<td width=\"50%\" valign=top style=\"padding-right:16px\">%1</td>"
                       "<td width=\"50%\" valign=top>%2</td></tr></table>")
            .arg(left, right));
}

// On the window itself, so that F1 and F2 work whatever has the focus.
// Returns the check of the device, which waits for Connect.
static QAction *add_window_actions(QWidget *main_window)
{
    const struct
    {
        const char *text, *name;
        QKeySequence keys;
        std::function<void()> run;
    } commands[] = {
        {"Расписание…", "overview_action", Qt::Key_F2,
         [main_window] { show_schedule_window(main_window); }},
        {"Печать расписания…",
         "print_action",
         {},
         [main_window] { print_schedule_dialog(main_window); }},
        {"Проверить устройство…", "verify_action", {}, &verify_device},
        {"Справка", "help_action", Qt::Key_F1, &show_help},
    };
    for (const auto &command : commands) {
        auto *action = new QAction(QString::fromUtf8(command.text), main_window);
        action->setObjectName(QLatin1String(command.name));
        action->setShortcut(command.keys);
        QObject::connect(action, &QAction::triggered, main_window, command.run);
        main_window->addAction(action);
    }
    return main_window->findChild<QAction *>(QStringLiteral("verify_action"));
}

// Ctrl+S saves the file without the device; with the schedule window
// closed, a tip over the buttons says so and goes by itself.
static void add_save_shortcut(QWidget *main_window)
{
    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), main_window);
    save->setObjectName(QStringLiteral("save_shortcut"));
    QObject::connect(save, &QShortcut::activated, main_window, [main_window] {
        auto *window = main_window->findChild<ScheduleWindow *>();
        if (window && window->isVisible())
            window->save_file();
        else if (static_cast<Widget *>(main_window)->save_file())
            QToolTip::showText(main_window->mapToGlobal(QPoint(8, main_window->height() - 8)),
                               saved_text(), main_window, QRect(), 5000);
    });
}

void add_schedule_commands(QWidget *main_window)
{
    QAction *verify = add_window_actions(main_window);
    add_save_shortcut(main_window);
    main_window->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(main_window, &QWidget::customContextMenuRequested, main_window,
                     [main_window, verify](const QPoint &pos) {
                         verify->setEnabled(DevHandle != nullptr);
                         QMenu menu;
                         menu.setObjectName(QStringLiteral("schedule_menu"));
                         menu.setFont(msg_fnt);
                         menu.addActions(main_window->actions());
                         menu.exec(main_window->mapToGlobal(pos));
                     });
}
