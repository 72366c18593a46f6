// The schedule window as a user meets it, beside plain Qt tables of the
// same cells, in one process of the program itself (its start-up, look and
// style sheet) on the offscreen platform. Run in a folder whose settings.cfg
// holds the counts, every box named and every slot on at a time of its own
// after 12:00, none of them at 07:00-11:00:
//   schedule_window ROUNDS [--row]
// Prints Markdown tables of medians (ms), min and max over ROUNDS rounds in
// which every subject takes its turn; --row prints one row of the growth
// table instead. Only what a user sees and does is used: the table is found
// by its name, its cells through its model, and every edit is typed.

#include "main.h"
#include "widget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

int rounds = 20;
bool row_only = false;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "schedule_window: %s\n", what);
    // No clean shutdown: the program's close asks for confirmation.
    std::_Exit(1);
}

// What a table did during one measure.
struct Counts
{
    int changed = 0; // dataChanged emissions
    int cells = 0; // cells they spanned
    int resets = 0;
    int layouts = 0;
    int paints = 0; // paint events of the viewport
};

// Watches a table from outside: its model's change signals and its
// viewport's paint events. Dies with the view.
class Probe : public QObject
{
public:
    explicit Probe(QAbstractItemView *view)
        : QObject(view)
        , view(view)
        , model(view->model())
    {
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to) {
                    ++seen.changed;
                    seen.cells += (to.row() - from.row() + 1) * (to.column() - from.column() + 1);
                });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { ++seen.resets; });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { ++seen.layouts; });
        view->viewport()->installEventFilter(this);
    }

    const QAbstractItemModel *checked_model() const
    {
        if (view->model() != model)
            fail("the table's model was replaced");
        return model;
    }

    Counts seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++seen.paints;
        return false;
    }

private:
    const QAbstractItemView *view;
    const QAbstractItemModel *model;
};

// One subject's rounds.
struct Subject
{
    std::vector<double> ms;
    std::vector<Counts> seen; // empty when there was no table to watch

    double median() const
    {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
};

// Round -1 warms the caches up and is not kept.
void measure(Subject &s, int round, Probe *probe, const std::function<void()> &run)
{
    if (probe)
        probe->seen = Counts();
    const auto t0 = std::chrono::steady_clock::now();
    run();
    const auto t1 = std::chrono::steady_clock::now();
    if (round < 0)
        return;
    s.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    if (probe)
        s.seen.push_back(probe->seen);
}

// What the event loop does before the next key can come: posted events,
// layouts, repaints.
void flush()
{
    QCoreApplication::processEvents();
}

// Between measures: everything pending done, closed editors deleted.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Keys go where the keyboard focus is, as they do for a user.
QWidget *focus()
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        fail("no widget has the keyboard focus");
    return target;
}

void press(Qt::Key key)
{
    QTest::keyClick(focus(), key);
}

// Each character is a key, and the event loop runs after each.
void type(const char *text)
{
    for (const char *c = text; *c; ++c) {
        QTest::keyClick(focus(), *c);
        flush();
    }
}

// As if the user had clicked into `field` of `window`.
void activate(QWidget *window, QWidget *field)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        fail("a window did not become active");
    field->setFocus(Qt::MouseFocusReason);
    settle();
}

void wait_for_paint(const Probe *probe)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (probe->seen.paints == 0) {
        if (std::chrono::steady_clock::now() > deadline)
            fail("a table was never painted");
        flush();
    }
}

template<class T> T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        fail(QByteArray("no widget named " + QByteArray(name)).constData());
    return found;
}

int first_call_column(const QAbstractItemModel *model)
{
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Сигнал 1"))
            return c;
    fail("no column «Сигнал 1»");
}

QString text_at(const QAbstractItemModel *model, int row, int column)
{
    return model->index(row, column).data().toString();
}

// The schedule window's cells as the user sees them, for a plain table.
struct Cells
{
    int rows = 0, columns = 0;
    QStringList headers, texts;
    QFont font;
    QSize size;
};

Cells cells_of(const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    Cells c;
    c.rows = model->rowCount();
    c.columns = model->columnCount();
    for (int column = 0; column < c.columns; ++column)
        c.headers << model->headerData(column, Qt::Horizontal).toString();
    for (int row = 0; row < c.rows; ++row)
        for (int column = 0; column < c.columns; ++column)
            c.texts << text_at(model, row, column);
    c.font = view->font();
    c.size = view->size();
    return c;
}

// A plain Qt table of the same texts in the same font and size, its
// columns and rows sized to what they hold, as the program's are.
QTableWidget *plain_table(const Cells &c)
{
    auto *table = new QTableWidget(c.rows, c.columns);
    table->setWindowTitle(QStringLiteral("plain"));
    table->setFont(c.font);
    table->setEditTriggers(QAbstractItemView::AnyKeyPressed);
    table->verticalHeader()->hide();
    table->setHorizontalHeaderLabels(c.headers);
    for (int row = 0; row < c.rows; ++row)
        for (int column = 0; column < c.columns; ++column)
            table->setItem(row, column, new QTableWidgetItem(c.texts[row * c.columns + column]));
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    table->resize(c.size);
    return table;
}

QAbstractItemView *schedule_table(QWidget *main_window)
{
    auto *view = main_window->findChild<QAbstractItemView *>(QStringLiteral("table"));
    if (!view)
        fail("F2 opened no schedule table");
    return view;
}

struct Results
{
    int boxes = 0, calls = 0;
    QSize window;
    Subject typed, typed_shown, plain_typed, plain_set; // one typed time
    Subject time_step, switched; // the main window's slot
    Subject never, open, closed, cell; // a key in the name field
    Subject opening, plain_opening;
};

// Two times the schedule has nowhere else, in turns.
const char *entry(int round)
{
    return round % 2 ? "845" : "930";
}

QString shown_entry(int round)
{
    return round % 2 ? QStringLiteral("08:45") : QStringLiteral("09:30");
}

// One time typed into a cell and committed with Enter, the repaint after
// it included; the cell is checked afterwards.
void type_into(Subject &s, int round, Probe *probe, QAbstractItemView *view, int row, int column,
               const QString &expected)
{
    activate(view->window(), view);
    const QAbstractItemModel *model = probe->checked_model();
    view->setCurrentIndex(model->index(row, column));
    settle();
    measure(s, round, probe, [&] {
        type(entry(round));
        press(Qt::Key_Return);
        flush();
    });
    if (!text_at(model, row, column).startsWith(expected))
        fail("a typed time did not reach its cell");
}

// Typing times into the open schedule window and editing the main
// window's slot, beside the same keys in a plain table.
Cells edit_rounds(Results &r, QTableWidget *&plain, Probe *&plain_probe)
{
    auto *main_window = new Widget;
    activate(main_window, child<QLineEdit>(main_window, "lineEdit1"));
    press(Qt::Key_F2);
    settle();
    QAbstractItemView *view = schedule_table(main_window);
    auto *probe = new Probe(view);
    const int call1 = first_call_column(view->model());
    r.boxes = view->model()->rowCount();
    // The stock's columns follow the calls.
    r.calls = 0;
    while (view->model()->headerData(call1 + r.calls, Qt::Horizontal).toString()
           == QStringLiteral("Сигнал %1").arg(r.calls + 1))
        ++r.calls;
    r.window = view->window()->size();
    if (r.boxes < 2 || r.calls < 1)
        fail("settings.cfg here must ask for 2 boxes or more");
    const Cells cells = cells_of(view);
    plain = plain_table(cells);
    plain_probe = new Probe(plain);
    auto *time = child<QTimeEdit>(main_window, "timeEdit1");
    auto *on = child<QCheckBox>(main_window, "checkBox1");

    for (int round = -1; round < rounds; ++round) {
        // Box 2 call 1, then box 1 call 1, the slot the main window shows.
        type_into(r.typed, round, probe, view, 1, call1, shown_entry(round));
        type_into(r.typed_shown, round, probe, view, 0, call1, shown_entry(round));

        activate(plain, plain);
        plain->setCurrentCell(1, call1);
        settle();
        measure(r.plain_typed, round, plain_probe, [&] {
            type(entry(round));
            press(Qt::Key_Return);
            flush();
        });
        if (plain->item(1, call1)->text() != QLatin1String(entry(round)))
            fail("a typed time did not reach the plain table");
        measure(r.plain_set, round, plain_probe, [&] {
            plain->item(1, call1)->setText(shown_entry(round) + QStringLiteral(", вкл."));
            flush();
        });

        // Down first: an hour earlier is free; 12:00 is the slot's own.
        activate(main_window, time);
        const QTime before = time->time();
        measure(r.time_step, round, probe, [&] {
            press((round + 1) % 2 ? Qt::Key_Up : Qt::Key_Down);
            flush();
        });
        if (time->time() == before)
            fail("the time editor did not step");
        activate(main_window, on);
        const bool was_on = on->isChecked();
        measure(r.switched, round, probe, [&] {
            press(Qt::Key_Space);
            flush();
        });
        if (on->isChecked() == was_on)
            fail("the on/off box did not switch");
    }
    delete main_window;
    settle();
    return cells;
}

// One letter typed into the name field after one untimed, so that the
// timed one is not the field's first.
void name_key(Subject &s, int round, Probe *probe, QWidget *main_window)
{
    activate(main_window, child<QLineEdit>(main_window, "lineEdit1"));
    QTest::keyClick(focus(), 'x');
    settle();
    measure(s, round, probe, [] {
        QTest::keyClick(focus(), 'a');
        flush();
    });
}

// Each round a new main window: its name field with the schedule window
// never opened, the opening itself, the field with the window open and
// after it was closed; beside a plain table's one cell and its opening.
void name_rounds(Results &r, const Cells &cells, QTableWidget *plain, Probe *plain_probe)
{
    const int call1 = first_call_column(plain->model());
    for (int round = -1; round < rounds; ++round) {
        auto *main_window = new Widget;
        name_key(r.never, round, nullptr, main_window);

        Probe *probe = nullptr;
        measure(r.opening, round, nullptr, [&] {
            press(Qt::Key_F2);
            probe = new Probe(schedule_table(main_window));
            wait_for_paint(probe);
        });
        settle();
        name_key(r.open, round, probe, main_window);

        QAbstractItemView *view = schedule_table(main_window);
        activate(view->window(), view);
        press(Qt::Key_Escape);
        settle();
        if (view->window()->isVisible())
            fail("Escape did not close the schedule window");
        name_key(r.closed, round, probe, main_window);

        measure(r.cell, round, plain_probe, [&] {
            plain->item(0, call1)->setText(shown_entry(round) + QStringLiteral(", вкл."));
            flush();
        });
        measure(r.plain_opening, round, nullptr, [&] {
            QTableWidget *table = plain_table(cells);
            auto *table_probe = new Probe(table);
            table->show();
            wait_for_paint(table_probe);
            delete table;
        });
        delete main_window;
        settle();
    }
}

QString range(const Subject &s, int Counts::*field)
{
    if (s.seen.empty())
        return QStringLiteral("-");
    std::vector<int> v;
    for (const Counts &c : s.seen)
        v.push_back(c.*field);
    std::sort(v.begin(), v.end());
    const int median = v[v.size() / 2];
    if (v.front() == v.back())
        return QString::number(median);
    return QStringLiteral("%1 (%2-%3)").arg(median).arg(v.front()).arg(v.back());
}

void row(const char *name, const Subject &s, double base)
{
    std::printf("| %s | %.2f | %.2f | %.2f | %.2f | %s | %s | %s | %s | %s |\n", name, s.median(),
                *std::min_element(s.ms.begin(), s.ms.end()),
                *std::max_element(s.ms.begin(), s.ms.end()), s.median() / base,
                qPrintable(range(s, &Counts::changed)), qPrintable(range(s, &Counts::cells)),
                qPrintable(range(s, &Counts::resets)), qPrintable(range(s, &Counts::layouts)),
                qPrintable(range(s, &Counts::paints)));
}

void header(const char *title, const char *ratio)
{
    std::printf("\n%s\n\n| subject | median (ms) | min | max | %s | dataChanged | cells in them | "
                "modelReset | layoutChanged | viewport paints |\n"
                "|---|---|---|---|---|---|---|---|---|---|\n",
                title, ratio);
}

void print_tables(const Results &r)
{
    std::printf("- %d boxes of %d calls, %d slots; %d rounds, every subject once a round; the "
                "schedule window %dx%d pixels\n",
                r.boxes, r.calls, r.boxes * r.calls, rounds, r.window.width(), r.window.height());

    header("One time typed into a call cell and Enter, from the first key to the repaint after "
           "Enter:",
           "ratio to plain typing");
    const double plain = r.plain_typed.median();
    row("schedule window, box 2 call 1", r.typed, plain);
    row("schedule window, box 1 call 1 (the main window's slot)", r.typed_shown, plain);
    row("plain QTableWidget, the same keys", r.plain_typed, plain);
    row("plain QTableWidget, setText of one cell and repaint", r.plain_set, plain);
    std::printf("\n- typed time: %.2fx plain typing, %.0fx setText of one cell\n",
                r.typed.median() / plain, r.typed.median() / r.plain_set.median());

    // One slot changed: at best one cell's text set and redrawn.
    header("The main window's slot (box 1 call 1) edited once with the schedule window open, to "
           "the repaint:",
           "ratio to setText of one plain cell");
    row("time editor, one step (Down or Up)", r.time_step, r.plain_set.median());
    row("on/off box, Space", r.switched, r.plain_set.median());

    header("One letter typed into the main window's name field, to the repaint:",
           "ratio to never opened");
    const double never = r.never.median();
    row("schedule window never opened", r.never, never);
    row("schedule window open", r.open, never);
    row("schedule window closed (hidden)", r.closed, never);
    row("plain QTableWidget, setText of one cell and repaint", r.cell, never);
    const double target = never + r.cell.median();
    std::printf("\n- never opened + one cell's redraw = %.3f ms; open: %.2fx that; closed: "
                "%.2fx never opened\n",
                target, r.open.median() / target, r.closed.median() / never);

    header("Opening the schedule window (F2: construction, show, first paint of the table) "
           "beside building and showing a plain QTableWidget of the same cells:",
           "ratio to plain");
    row("schedule window, F2", r.opening, r.plain_opening.median());
    row("plain QTableWidget", r.plain_opening, r.plain_opening.median());
}

void print_row(const Results &r)
{
    const double target = r.never.median() + r.cell.median();
    std::printf("| %d (%d x %d) | %.2f | %.2f | %.2f | %.3f | %.2f | %.2f | %.3f | %.2f | %.2f | "
                "%.2f | %.2f |\n",
                r.boxes * r.calls, r.boxes, r.calls, r.typed.median(), r.plain_typed.median(),
                r.typed.median() / r.plain_typed.median(), r.never.median(), r.open.median(),
                r.closed.median(), r.cell.median(), r.open.median() / target, r.opening.median(),
                r.plain_opening.median(), r.opening.median() / r.plain_opening.median());
}

void run()
{
    // The program's own window is where it started; the rounds use windows
    // of their own, so that no schedule window stays behind from one to the
    // next.
    QWidget *started = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Widget") && w->isVisible())
            started = w;
    if (!started)
        fail("the program did not show its window");
    started->hide();

    Results r;
    QTableWidget *plain = nullptr;
    Probe *plain_probe = nullptr;
    const Cells cells = edit_rounds(r, plain, plain_probe);
    name_rounds(r, cells, plain, plain_probe);
    if (row_only)
        print_row(r);
    else
        print_tables(r);
    std::fflush(stdout);
    std::_Exit(0);
}

void queue_run()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &run, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(queue_run)

int main(int argc, char **argv)
{
    if (argc > 1)
        rounds = std::max(1, std::atoi(argv[1]));
    row_only = argc > 2 && std::strcmp(argv[2], "--row") == 0;
    // The program sees no arguments: it starts its window.
    return qMain(1, argv);
}
