// The schedule window against the real main window: opened by F2 and by the
// context menu, following edits, going to a slot; the device check against
// the test double; the help box and the print command.

#include "counts_dialog.h"
#include "day_dialog.h"
#include "fake_hid.h"
#include "schedule_window.h"
#include "support.h"
#include "widget.h"
#include "widget_state.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

Q_DECLARE_METATYPE(BoxAnswerer::Answer)

struct MenuItem
{
    QString text;
    bool enabled;
};

class TestScheduleWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void f2_opens_the_whole_schedule();
    void context_menu_offers_the_commands();
    void context_menu_opens_the_schedule();
    void follows_every_edit();
    void shows_warnings_only_when_there_are_some();
    void rows_stay_where_they_are_as_warnings_come_and_go();
    void warnings_from_a_closed_window_take_no_row();
    void table_menu_in_the_window_font();
    void main_menu_saves_the_file();
    void screen_reader_names_data();
    void screen_reader_names();
    void refusal_stays_on_the_editor();
    void counts_reason_stays_on_the_counts();
    void gestures_type_where_they_point_data();
    void gestures_type_where_they_point();
    void keyboard_moves_selects_and_closes();
    void verify_finds_the_saved_schedule();
    void verify_lists_each_difference_and_changes_nothing();
    void help_box_data();
    void help_box();
    void help_closes_by_keys_data();
    void help_closes_by_keys();
    void print_without_a_printer_says_so();
    void buttons_give_their_words_room_data();
    void buttons_give_their_words_room();

private:
    ScheduleWindow *open_by_f2();
    QList<MenuItem> right_click(const QString &pick = {});
    void connect_device();
    QString cell(int row, int column) const;
    template<class T> T *child(const char *name) { return w->findChild<T *>(name); }

    QScopedPointer<Widget> w;
    ScheduleWindow *overview = nullptr;
};

void TestScheduleWindow::init()
{
    write_settings("[General]\nNUM_BOX=2\nNUM_BOX_CALL=2\n[names]\nname1=Aspirin\n"
                   "[times]\ntime1="
                   + QByteArray::number(tomorrow_at(8, 30)) + "\ntime2="
                   + QByteArray::number(tomorrow_at(20, 0)) + "\n[used]\nuse1=1\nuse2=0\n");
    fake_hid::reset();
    datasize = 0;
    w.reset(new Widget);
    QVERIFY(show_active(w.data()));
}

void TestScheduleWindow::cleanup()
{
    overview = nullptr;
    w.reset();
    qApp->setStyleSheet(QString());
}

ScheduleWindow *TestScheduleWindow::open_by_f2()
{
    QTest::keyClick(w.data(), Qt::Key_F2);
    overview = w->findChild<ScheduleWindow *>();
    return overview;
}

QString TestScheduleWindow::cell(int row, int column) const
{
    const QModelIndex item = overview->findChild<QTableView *>("table")->model()->index(row, column);
    return item.isValid() ? item.data().toString() : QStringLiteral("<none>");
}

// Right-clicks the form's background (a caption passes the click on) and,
// once the menu is up, reads it and picks `pick`, or closes it.
QList<MenuItem> TestScheduleWindow::right_click(const QString &pick)
{
    QList<MenuItem> items;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer.stop();
        QAction *picked = nullptr;
        for (QAction *a : menu->actions()) {
            items << MenuItem {a->text(), a->isEnabled()};
            if (a->text() == pick)
                picked = a;
        }
        if (picked)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(picked).center());
        else
            menu->close();
    });
    timer.start(5);
    QWidget *caption = child<QLabel>("label_4");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            caption->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(caption, &event);
    return items;
}

void TestScheduleWindow::connect_device()
{
    QCOMPARE(connect_fake_device(w.data()).text, QStringLiteral("Устройство подключено"));
    fake_hid::reset();
}

void TestScheduleWindow::f2_opens_the_whole_schedule()
{
    QVERIFY(open_by_f2());
    QVERIFY(QTest::qWaitForWindowExposed(overview));
    QVERIFY(overview->windowTitle().startsWith(QStringLiteral("Расписание")));
    QVERIFY(!overview->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(w->isEnabled());
    const QStringList rows[] = {{"1", "Aspirin", "08:30, вкл.", "20:00, выкл."},
                                {"2", "", "не задано, выкл.", "не задано, выкл."}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(cell(r, c), rows[r][c]);
    const QModelIndex off = overview->findChild<QTableView *>("table")->model()->index(0, 3);
    QVERIFY(off.data(Qt::FontRole).value<QFont>().strikeOut()); // not only grey
    // A second F2 brings the same window back.
    QTest::keyClick(w.data(), Qt::Key_F2);
    QCOMPARE(w->findChildren<ScheduleWindow *>().size(), 1);
}

void TestScheduleWindow::context_menu_offers_the_commands()
{
    QList<MenuItem> items = right_click();
    // Undo and redo, then the commands, then after a separator the
    // language's submenu.
    const QStringList texts = {"Отменить",
                               "Повторить",
                               "",
                               "Расписание…",
                               "Сохранить в файл\tCtrl+S",
                               "Печать расписания…",
                               "Проверить устройство…",
                               "Справка",
                               "",
                               "Язык: русский / English"};
    QCOMPARE(items.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(items[i].text, texts[i]);
        // Nothing to undo, and no device yet.
        QCOMPARE(items[i].enabled, i > 1 && i != 6);
    }
    connect_device();
    items = right_click();
    QVERIFY(items.value(6).enabled);
}

void TestScheduleWindow::context_menu_opens_the_schedule()
{
    right_click(QStringLiteral("Расписание…"));
    overview = w->findChild<ScheduleWindow *>();
    QVERIFY(overview);
    QTRY_VERIFY(overview->isVisible());
    QCOMPARE(cell(0, 2), QStringLiteral("08:30, вкл."));
}

void TestScheduleWindow::follows_every_edit()
{
    QVERIFY(open_by_f2());
    // Box 1, call 2 in the main window: tick it.
    child<QComboBox>("comboBox_2")->setCurrentIndex(1);
    auto *check = child<QCheckBox>("checkBox1");
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(10, check->height() / 2));
    QCOMPARE(cell(0, 3), QStringLiteral("20:00, вкл."));

    // A name shows while it is typed.
    child<QComboBox>("comboBox")->setCurrentIndex(1);
    auto *name = child<QLineEdit>("lineEdit1");
    name->setFocus();
    type_text(name, QStringLiteral("Йод"));
    QCOMPARE(cell(1, 1), QStringLiteral("Йод"));

    // A time the user sets is a time of its own.
    auto *time = child<QTimeEdit>("timeEdit1");
    time->setFocus();
    time->setCurrentSection(QDateTimeEdit::HourSection);
    // The hours stop at 23 rather than go round.
    QTest::keyClick(time, time->time().hour() == 23 ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(cell(1, 3), time->time().toString("HH:mm") + QStringLiteral(", выкл."));

    // Read all brings the device's words in.
    connect_device();
    fake_hid::script().words = {0u, tomorrow_at(7, 15), 0u, 0u};
    QCOMPARE(press(w.data(), "Btn_ReadAll").text, QStringLiteral("Данные получены"));
    // A 0 switches the slot off and keeps the time it had.
    QCOMPARE(cell(0, 2), QStringLiteral("08:30, выкл."));
    QCOMPARE(cell(0, 3), QStringLiteral("07:15, вкл."));
}

void TestScheduleWindow::shows_warnings_only_when_there_are_some()
{
    QVERIFY(open_by_f2());
    auto *warnings = overview->findChild<QLabel *>("warnings");
    QVERIFY(!warnings->isVisible());
    child<QComboBox>("comboBox")->setCurrentIndex(1);
    auto *check = child<QCheckBox>("checkBox1");
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(10, check->height() / 2));
    QVERIFY(warnings->isVisible());
    // Switched on beside it, the call has the time that the editor shows.
    QCOMPARE(cell(1, 2),
             child<QTimeEdit>("timeEdit1")->time().toString("HH:mm") + QStringLiteral(", вкл."));
    QVERIFY2(!warnings->text().contains(QStringLiteral("время не задано")),
             qPrintable(warnings->text()));
    QVERIFY(warnings->text().contains(QStringLiteral("Ячейка 2: включён сигнал 1, но название")));
}

// Right-clicks the window at `at` as the window system delivers it, and,
// once the menu is up, picks `pick` or closes it. Gives the menu's font
// and actions as they were while it was up.
struct SeenMenu
{
    QFont font;
    QStringList actions;
};

static SeenMenu right_click_at(QWidget *window, QPoint at, const QString &pick = {})
{
    SeenMenu seen;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer.stop();
        seen.font = menu->font();
        QAction *picked = nullptr;
        for (QAction *a : menu->actions()) {
            seen.actions << a->text();
            if (a->text() == pick)
                picked = a;
        }
        menu->close();
        if (picked)
            picked->trigger();
    });
    timer.start(5);
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
    QTest::qWait(20);
    return seen;
}

// Warnings take their room below the table: a row stays where it was on
// the screen, the table keeps every row in sight, and the window gives the
// room back when they go. A click aimed at a row after they came hits it.
void TestScheduleWindow::rows_stay_where_they_are_as_warnings_come_and_go()
{
    QVERIFY(open_by_f2());
    QVERIFY(show_active(overview));
    auto *table = overview->findChild<QTableView *>("table");
    const QAbstractItemModel *model = table->model();
    auto *warnings = overview->findChild<QLabel *>("warnings");
    const auto on_screen = [&](int row) {
        return table->viewport()->mapToGlobal(table->visualRect(model->index(row, 0)).topLeft());
    };
    // Where a box's name shows in the window.
    const auto name_at = [&](int row) {
        return table->viewport()->mapTo(overview, table->visualRect(model->index(row, 1)).center());
    };
    const auto all_rows_show = [&] {
        const int last = model->rowCount() - 1;
        return table->rowViewportPosition(last) + table->rowHeight(last)
            <= table->viewport()->height()
            && table->verticalScrollBar()->maximum() == 0;
    };
    table->setCurrentIndex(model->index(1, 2));
    QApplication::processEvents();
    const QPoint first = on_screen(0), current = on_screen(1), box_1 = name_at(0);
    const int height = overview->height();
    QVERIFY(warnings->isHidden());
    QVERIFY(all_rows_show());

    // Box 2's calls on with no time (as a hand-edited file may have them;
    // Space opens such a call for a time) and no name, box 1's two at one
    // time.
    QVERIFY(table->model()->setData(model->index(0, 3), QStringLiteral("8:30"), Qt::EditRole));
    is_used[2] = is_used[3] = 1;
    show_schedule_window(w.data());
    QApplication::processEvents();
    QVERIFY(warnings->isVisible());
    QCOMPARE(warnings->text().count(QStringLiteral("• ")), 4);
    QCOMPARE(on_screen(0), first);
    QCOMPARE(on_screen(1), current);
    QVERIFY(all_rows_show());
    QCOMPARE(warnings->visibleRegion(), QRegion(warnings->rect()));
    // Its buttons alone are wider than this small screen; downwards it fits.
    QVERIFY(overview->frameGeometry().bottom() <= overview->screen()->availableGeometry().bottom());
    QVERIFY(overview->height() > height);

    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click(QStringLiteral("Нет")));
    right_click_at(overview, box_1, QStringLiteral("Скопировать время во все ячейки"));
    QTRY_COMPARE(answerer.boxes.size(), 1);
    QVERIFY2(answerer.boxes[0].text.startsWith(QStringLiteral("Время и вкл./выкл. ячейки 1 ")),
             qPrintable(answerer.boxes[0].text));

    // Gone again: no band is left where they were.
    table->setCurrentIndex(model->index(1, 2));
    QTest::keyClick(table, Qt::Key_Delete);
    table->setCurrentIndex(model->index(1, 3));
    QTest::keyClick(table, Qt::Key_Delete);
    table->setCurrentIndex(model->index(0, 3));
    QTest::keyClick(table, Qt::Key_Delete);
    QApplication::processEvents();
    QVERIFY2(warnings->isHidden(), qPrintable(warnings->text()));
    QCOMPARE(on_screen(0), first);
    QCOMPARE(on_screen(1), current);
    QCOMPARE(overview->height(), height);
}

// Warnings that came while the window was closed are there when it opens
// again, below every row.
void TestScheduleWindow::warnings_from_a_closed_window_take_no_row()
{
    QVERIFY(open_by_f2());
    QVERIFY(show_active(overview));
    auto *table = overview->findChild<QTableView *>("table");
    const QPoint first = table->viewport()->mapToGlobal(QPoint());
    overview->close();
    child<QComboBox>("comboBox")->setCurrentIndex(1);
    click_checkbox(child<QCheckBox>("checkBox1"));
    QTest::keyClick(w.data(), Qt::Key_F2);
    QVERIFY(QTest::qWaitForWindowExposed(overview));
    auto *warnings = overview->findChild<QLabel *>("warnings");
    QVERIFY(warnings->isVisible());
    QCOMPARE(warnings->visibleRegion(), QRegion(warnings->rect()));
    // No band below them either.
    QCOMPARE(warnings->height(), warnings->heightForWidth(warnings->width()));
    QCOMPARE(table->viewport()->mapToGlobal(QPoint()), first);
    const int last = table->model()->rowCount() - 1;
    QVERIFY(table->rowViewportPosition(last) + table->rowHeight(last)
            <= table->viewport()->height());
}

// Built afresh at each request, of the table's actions as they are then,
// in the window's font rather than the toolkit's small one.
void TestScheduleWindow::table_menu_in_the_window_font()
{
    QVERIFY(open_by_f2());
    QVERIFY(show_active(overview));
    auto *table = overview->findChild<QTableView *>("table");
    const QRect cell = table->visualRect(table->model()->index(1, 2));
    const QPoint at = table->viewport()->mapTo(overview, cell.center());
    // Undo, redo, a separator and the table's four commands.
    QCOMPARE(right_click_at(overview, at).actions.size(), 7);
    table->addAction(new QAction(QStringLiteral("later"), table));
    const SeenMenu seen = right_click_at(overview, at);
    QStringList actions;
    for (QAction *a : table->actions())
        actions << a->text();
    QCOMPARE(seen.actions, actions);
    QCOMPARE(seen.actions.value(0), QStringLiteral("Отменить"));
    QCOMPARE(seen.actions.value(3), QStringLiteral("N раз в день…"));
    QCOMPARE(seen.actions.last(), QStringLiteral("later"));
    QCOMPARE(seen.font.pointSize(), table->font().pointSize());
    QCOMPARE(seen.font.pointSize(), 16);
    QCOMPARE(table->currentIndex().row(), 1);
}

// The menu's entry does what Ctrl+S does, which still works: the keys are
// taken once.
void TestScheduleWindow::main_menu_saves_the_file()
{
    auto *name = child<QLineEdit>("lineEdit1");
    name->setFocus();
    name->selectAll();
    type_text(name, QStringLiteral("Iod"));
    QVERIFY(!read_settings().contains("Iod"));
    right_click(QStringLiteral("Сохранить в файл\tCtrl+S"));
    QTRY_VERIFY(read_settings().contains("name1=Iod"));
    // The menu has gone, and the window has the keys again.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.data()));
    type_text(name, QStringLiteral("ine"));
    QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(read_settings().contains("name1=Iodine"));
}

void TestScheduleWindow::screen_reader_names_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cell"); // what the cell reads
    QTest::addColumn<QString>("editor"); // the name of its editor
    QTest::newRow("a call") << 0 << 3 << "Ячейка 1, сигнал 2: 20:00, выкл."
                            << "Ячейка 1, сигнал 2, время";
    QTest::newRow("a name") << 0 << 1 << "Aspirin"
                            << "Ячейка 1, название лекарства";
    QTest::newRow("no name") << 1 << 1 << "название не задано"
                             << "Ячейка 2, название лекарства";
}

void TestScheduleWindow::screen_reader_names()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, cell);
    QFETCH(QString, editor);
    QVERIFY(open_by_f2());
    QVERIFY(show_active(overview));
    auto *table = overview->findChild<QTableView *>("table");
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(table);
    QVERIFY(reader && reader->tableInterface());
    QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Расписание"));
    QAccessibleInterface *item = reader->tableInterface()->cellAt(row, column);
    QVERIFY(item);
    QCOMPARE(item->text(QAccessible::Name), cell);
    if (cell == QLatin1String("название не задано"))
        QCOMPARE(this->cell(row, column), QString()); // shown empty
    table->setCurrentIndex(table->model()->index(row, column));
    type_text(table, QStringLiteral("8"));
    auto *open = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(open && table->isAncestorOf(open));
    QCOMPARE(QAccessible::queryAccessibleInterface(open)->text(QAccessible::Name), editor);
}

// The refusal stays on the editor, where a screen reader is, while it
// shows; that it is told as it comes is for the desktop's own bridge
// (tests/atspi), which the offscreen platform lacks.
void TestScheduleWindow::refusal_stays_on_the_editor()
{
    QVERIFY(open_by_f2());
    QVERIFY(show_active(overview));
    auto *table = overview->findChild<QTableView *>("table");
    table->setCurrentIndex(table->model()->index(1, 2));
    type_text(table, QStringLiteral("2"));
    auto *open = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(open && table->isAncestorOf(open));
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(open);
    QCOMPARE(reader->text(QAccessible::Description), QString());
    type_text(open, QStringLiteral("5:99"));
    QTest::keyClick(open, Qt::Key_Return);
    const QString why = overview->findChild<QLabel *>("status")->text();
    QVERIFY2(why.startsWith(QStringLiteral("«25:99»")), qPrintable(why));
    QCOMPARE(reader->text(QAccessible::Description), why);
    // Mended, the entry goes in and the description with the reason.
    QTest::keyClick(open, Qt::Key_Backspace);
    type_text(open, QStringLiteral("9"));
    QTest::keyClick(open, Qt::Key_Return);
    QVERIFY(!open->isVisible());
    QCOMPARE(open->accessibleDescription(), QString());
}

// The reason below the counts changes as they are typed, while a screen
// reader stays on the field being typed into.
void TestScheduleWindow::counts_reason_stays_on_the_counts()
{
    CountsDialog counts;
    QVERIFY(show_active(&counts));
    auto *boxes = counts.findChild<QSpinBox *>("boxes");
    auto *hint = counts.findChild<QLabel *>("hint");
    QVERIFY(boxes && hint);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(boxes);
    QCOMPARE(reader->text(QAccessible::Description), hint->text());
    counts.set_counts(100, 100);
    QVERIFY2(hint->text().contains(QStringLiteral("не больше")), qPrintable(hint->text()));
    QCOMPARE(reader->text(QAccessible::Description), hint->text());
    counts.set_counts(4, 3);
    QCOMPARE(reader->text(QAccessible::Description),
             QStringLiteral("Всего сигналов: 12 (можно до 254)."));
}

void TestScheduleWindow::gestures_type_where_they_point_data()
{
    QTest::addColumn<bool>("double_click"); // or Enter on the current cell
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("call_2"); // box 1, call 2 afterwards
    QTest::addColumn<QString>("name");
    QTest::newRow("double-click a call") << true << 3 << "1330"
                                         << "13:30, вкл."
                                         << "Aspirin";
    QTest::newRow("double-click the name") << true << 1 << "Vitamin D"
                                           << "20:00, выкл."
                                           << "Vitamin D";
    // Enter picks the slot in the main window, with the keyboard in the
    // field that holds the cell's value.
    QTest::newRow("Enter on a call") << false << 3 << "1330"
                                     << "13:30, выкл."
                                     << "Aspirin";
    QTest::newRow("Enter on the name") << false << 1 << "Vitamin D"
                                       << "20:00, выкл."
                                       << "Vitamin D";
}

// Typing after a gesture lands in the field that the gesture pointed at,
// never in the name field behind it.
void TestScheduleWindow::gestures_type_where_they_point()
{
    QFETCH(bool, double_click);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, call_2);
    QFETCH(QString, name);
    QVERIFY(open_by_f2());
    QVERIFY(show_active(overview));
    auto *table = overview->findChild<QTableView *>("table");
    const QModelIndex index = table->model()->index(0, column);
    if (double_click) {
        const QPoint at = table->visualRect(index).center();
        // As the toolkit gets it: a click, then a second press that is a double-click.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    } else {
        table->setCurrentIndex(index);
        QTest::keyClick(table, Qt::Key_Return);
        QTRY_COMPARE(QApplication::activeWindow(), w.data());
        QCOMPARE(child<QComboBox>("comboBox")->currentIndex(), 0);
        if (column == 3)
            QCOMPARE(child<QComboBox>("comboBox_2")->currentIndex(), 1);
    }
    QWidget *typing = QApplication::focusWidget();
    QVERIFY(typing);
    QTest::keyClicks(typing, typed);
    QTest::keyClick(typing, Qt::Key_Return);
    QCOMPARE(cell(0, 3), call_2);
    QCOMPARE(child<QLineEdit>("lineEdit1")->text(), name);
    QCOMPARE(drug_name[0], name);
}

void TestScheduleWindow::keyboard_moves_selects_and_closes()
{
    QVERIFY(open_by_f2());
    QVERIFY(show_active(overview));
    auto *table = overview->findChild<QTableView *>("table");
    QCOMPARE(table->currentIndex().row(), 0); // opens on the slot selected in the main window
    QCOMPARE(table->currentIndex().column(), 2);
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Right);
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(child<QComboBox>("comboBox")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>("comboBox_2")->currentIndex(), 1);
    QVERIFY(show_active(overview));
    QTest::keyClick(table, Qt::Key_Escape);
    QVERIFY(!overview->isVisible());
}

void TestScheduleWindow::verify_finds_the_saved_schedule()
{
    connect_device();
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("Ok")).then(BoxAnswerer::click("Ok"));
    QTest::mouseClick(child<QWidget>("SaveButton"), Qt::LeftButton);
    // The device now holds what was sent; it gives the slot words back.
    for (size_t i = 0; i + 1 < fake_hid::reports().size(); ++i) {
        const std::vector<unsigned char> &b = fake_hid::reports()[i].bytes;
        fake_hid::script().words.push_back(b[1] | b[2] << 8 | b[3] << 16 | uint32_t(b[4]) << 24);
    }
    const size_t sent = fake_hid::reports().size();
    right_click(QStringLiteral("Проверить устройство…"));
    QTRY_COMPARE(answerer.boxes.size(), 2);
    QCOMPARE(answerer.boxes[1].text,
             QStringLiteral("Устройство хранит в точности расписание окна."));
    QCOMPARE(answerer.boxes[1].icon, QMessageBox::Information);
    QCOMPARE(box_look_faults(answerer.boxes[1]), QString());
    QCOMPARE(fake_hid::reports().size(), sent + 4);
    for (size_t i = sent; i < fake_hid::reports().size(); ++i)
        QCOMPARE(fake_hid::reports()[i].kind, fake_hid::Report::Get);
}

void TestScheduleWindow::verify_lists_each_difference_and_changes_nothing()
{
    connect_device();
    const quint32 at_0830 = u_time[0];
    fake_hid::script().words = {tomorrow_at(9, 0), tomorrow_at(20, 0), 0u, 0u};
    const QVector<unsigned int> times = u_time;
    const QVector<unsigned char> flags = is_used;
    const QByteArray file = read_settings();
    // The word scratch belongs to the transfers too.
    pdata = 12345u;
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("Ok"));
    right_click(QStringLiteral("Проверить устройство…"));
    QTRY_COMPARE(answerer.boxes.size(), 1);
    QCOMPARE(pdata, 12345u);
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(answerer.boxes[0].text,
             QStringLiteral("Расписание в устройстве отличается от окна:\n"
                            "Ячейка 1, сигнал 1: в окне 08:30, в устройстве 09:00\n"
                            "Ячейка 1, сигнал 2: в окне выкл., в устройстве 20:00"));
    QCOMPARE(u_time, times);
    QCOMPARE(u_time[0], at_0830);
    QCOMPARE(is_used, flags);
    QCOMPARE(read_settings(), file);
    QCOMPARE(fake_hid::reports().size(), size_t(4));
    for (const fake_hid::Report &r : fake_hid::reports())
        QCOMPARE(r.kind, fake_hid::Report::Get);
    // A failed read says so, like Read all.
    fake_hid::script().unplugged = true;
    answerer.then(BoxAnswerer::click("Ok"));
    right_click(QStringLiteral("Проверить устройство…"));
    QTRY_COMPARE(answerer.boxes.size(), 2);
    QCOMPARE(answerer.boxes[1].text, QStringLiteral("Ошибка передачи данных"));
    QCOMPARE(u_time, times);
}

// Where the help box lies on the screen while it is up.
struct HelpFit
{
    QRect area, frame, ok;
    bool whole_text = false; // the text shows unscrolled
    int text_font_size = 0;
    QString spoken; // what a screen reader reads as the dialog opens
};

static HelpFit help_fit()
{
    HelpFit fit;
    auto *box = QApplication::activeModalWidget();
    fit.area = box->screen()->availableGeometry();
    fit.frame = box->frameGeometry();
    if (QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(box))
        fit.spoken = reader->text(QAccessible::Description);
    for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
        if (b->text() == QLatin1String("Ok") && b->isVisible())
            fit.ok = QRect(b->mapToGlobal(QPoint()), b->size());
    for (QLabel *label : box->findChildren<QLabel *>())
        if (label->text() == box->property("text").toString()) {
            fit.whole_text = label->visibleRegion() == QRegion(label->rect());
            fit.text_font_size = label->font().pointSize();
        }
    return fit;
}

void TestScheduleWindow::help_box_data()
{
    QTest::addColumn<bool>("sheet");
    QTest::newRow("plain") << false;
    QTest::newRow("sample style sheet") << true;
}

// Also run on a screen of 1024x768, at 150 % of it, and on 1366x768 at
// 125 %, in the narrow face the program takes on Linux.
void TestScheduleWindow::help_box()
{
    QFETCH(bool, sheet);
    if (sheet)
        qApp->setStyleSheet(sample_style_sheet());
    const QFont face = qApp->font();
    if (qEnvironmentVariableIsSet("VELLOMIN_NARROW_FACE")) {
        QFont narrow = face;
        narrow.setFamily(QStringLiteral("DejaVu Sans Condensed"));
        qApp->setFont(narrow);
    }
    auto restore = qScopeGuard([face] { qApp->setFont(face); });
    BoxAnswerer answerer;
    HelpFit fit;
    answerer.then(BoxAnswerer::click("Ok"), [&] { fit = help_fit(); });
    QTest::keyClick(w.data(), Qt::Key_F1);
    QCOMPARE(answerer.boxes.size(), 1);
    const SeenBox &box = answerer.boxes[0];
    QVERIFY2(fit.area.contains(fit.frame),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(fit.frame.width())
                            .arg(fit.frame.height())
                            .arg(fit.area.width())
                            .arg(fit.area.height())));
    QVERIFY(!fit.ok.isEmpty());
    QVERIFY(fit.frame.contains(fit.ok));
    // Scrolling only on a screen smaller than those.
    if (fit.area.width() >= 1024 && fit.area.height() >= 614)
        QVERIFY(fit.whole_text);
    for (const char *part :
         {"connect_established.png", "go_down_blue.png", "check.png", "edit_2delete.png",
          "подключите устройство", "сохраните всё", "каждый день", "F1", "F2", "Esc", "Enter",
          "Флажок слева: сигнал включён", "только после подключения", "Закрытие окна",
          "всё уходит в устройство и в settings.cfg"})
        QVERIFY2(box.text.contains(QString::fromUtf8(part)), part);
    for (const char *part : {"Подключить устройство.", "Флажок слева: сигнал включён.", "F2"})
        QVERIFY2(fit.spoken.contains(QString::fromUtf8(part)), qPrintable(fit.spoken));
    QVERIFY2(!fit.spoken.contains('<'), qPrintable(fit.spoken));
    QCOMPARE(box.buttons, QStringList("Ok"));
    QCOMPARE(box_look_faults(box), QString());
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(fit.text_font_size, 18);
    QVERIFY(box.modal);
    answerer.then(BoxAnswerer::click("Ok"));
    right_click(QStringLiteral("Справка"));
    QTRY_COMPARE(answerer.boxes.size(), 2);
    QCOMPARE(answerer.boxes[1].text, box.text);
}

void TestScheduleWindow::help_closes_by_keys_data()
{
    QTest::addColumn<BoxAnswerer::Answer>("answer");
    QTest::newRow("Enter") << BoxAnswerer::enter();
    QTest::newRow("Escape") << BoxAnswerer::escape();
}

void TestScheduleWindow::help_closes_by_keys()
{
    QFETCH(BoxAnswerer::Answer, answer);
    BoxAnswerer answerer;
    answerer.then(answer);
    bool left_open = false;
    QTimer rescue;
    rescue.setSingleShot(true);
    connect(&rescue, &QTimer::timeout, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            left_open = true;
            box->close();
        }
    });
    rescue.start(2000);
    QTest::keyClick(w.data(), Qt::Key_F1);
    QCOMPARE(answerer.boxes.size(), 1);
    QVERIFY(!left_open);
}

// With no printer, which CUPS_SERVER on a socket that is not there makes
// sure of, the command says so; with one it opens the print dialog
// (tst_print_cups).
void TestScheduleWindow::print_without_a_printer_says_so()
{
    qputenv("CUPS_SERVER", "/nonexistent/vellomin-cups.sock");
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click(QStringLiteral("Отмена")));
    right_click(QStringLiteral("Печать расписания…"));
    QCOMPARE(answerer.boxes.size(), 1);
    QVERIFY2(answerer.boxes[0].text.startsWith(QStringLiteral("Не найден ни один принтер.")),
             qPrintable(answerer.boxes[0].text));
}

// How close the words of each button with words come to its edges, in
// pixels as drawn: the fewest on either side, and above or below.
static QString closest_ink(QWidget *window, int &across, int &up_down)
{
    QString seen;
    across = up_down = 1000;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->text().isEmpty() || !button->isVisible())
            continue;
        const QImage image = button->grab().toImage();
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    ink |= QRect(x, y, 1, 1);
        const QRect all = image.rect();
        const int x_gap = qMin(ink.left() - all.left(), all.right() - ink.right());
        const int y_gap = qMin(ink.top() - all.top(), all.bottom() - ink.bottom());
        seen += QStringLiteral("%1: %2 across, %3 up and down; ")
                    .arg(button->text())
                    .arg(x_gap)
                    .arg(y_gap);
        across = qMin(across, x_gap);
        up_down = qMin(up_down, y_gap);
    }
    return seen;
}

void TestScheduleWindow::buttons_give_their_words_room_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("schedule window") << "schedule";
    QTest::newRow("N раз в день") << "day";
    QTest::newRow("counts") << "counts";
}

// Under the sample style sheet, whose padding replaces the style's margins.
void TestScheduleWindow::buttons_give_their_words_room()
{
    QFETCH(QString, window);
    qApp->setStyleSheet(sample_style_sheet());
    QScopedPointer<QWidget> own;
    QWidget *shown = nullptr;
    if (window == "schedule") {
        shown = open_by_f2();
        QVERIFY(shown);
        connect_device(); // "Проверить устройство…" is enabled
    } else if (window == "day") {
        own.reset(new DayDialog(0, 3, open_by_f2()->font(), w.data()));
    } else {
        auto *counts = new CountsDialog;
        counts->set_counts(4, 3); // "Сохранить" is enabled
        own.reset(counts);
    }
    if (own) {
        shown = own.data();
        QVERIFY(show_active(shown));
    }
    int across = 0, up_down = 0;
    const QString seen = closest_ink(shown, across, up_down);
    QVERIFY2(!seen.isEmpty(), "no button with words");
    QVERIFY2(across >= 10 && up_down >= 6, qPrintable(seen));
}

QTEST_MAIN(TestScheduleWindow)
#include "tst_schedule_window.moc"
