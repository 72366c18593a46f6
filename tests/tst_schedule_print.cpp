// The printed page as it is drawn: a paint device that records every run of
// text with its font and place shows which table was chosen, that names
// come out whole and inside the margins, that off calls are struck
// through, and the day's lines in time order. Then the print dialog, to a
// PDF file.

#include "alarm_time.h"
#include "schedule.h"
#include "schedule_print.h"

#include "schedule_window.h"
#include "support.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextItem>
#include <QTimer>

#include <climits>

// Every slot set and on, at 01:00 + slot index times 5 minutes, so that
// each slot's time is its own; every box named.
static Schedule make(int boxes, int calls)
{
    return every_slot_on(boxes, calls, [](int i) { return at(1 + i / 12, i % 12 * 5); });
}

struct Run
{
    int page;
    QString text;
    QFont font;
    bool struck;
    QRectF box; // from the baseline's start: ascent above, descent below
};

class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    { }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override { }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    // The others come down to these two.
    void drawPath(const QPainterPath &) override { }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QPointF at = painter()->transform().map(p);
        runs.append(
            {page, item.text(), item.font(), bool(item.renderFlags() & QTextItem::StrikeOut),
             QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent())});
    }
    Type type() const override { return QPaintEngine::User; }

    int page = 0;
    QVector<Run> runs;
};

// A4 at 300 dpi.
class RecordingDevice : public QPaintDevice
{
public:
    static constexpr int DPI = 300;
    QPaintEngine *paintEngine() const override { return &engine; }
    bool new_page()
    {
        ++engine.page;
        return true;
    }
    const QVector<Run> &runs() const { return engine.runs; }
    QSizeF size() const { return QSizeF(210.0, 297.0) * DPI / 25.4; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return int(size().width());
        case PdmHeight:
            return int(size().height());
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return DPI;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable RecordingEngine engine;
};

// `layout`: the page as a printer gives it, with margins of its own.
static QVector<Run> printed(const Schedule &s, int *pages = nullptr,
                            const QPageLayout &layout = schedule_page_layout())
{
    RecordingDevice device;
    const bool done = print_schedule(s, QDate(2026, 1, 15), &device, layout,
                                     [&device] { return device.new_page(); });
    if (pages)
        *pages = device.runs().isEmpty() ? 0 : device.runs().last().page + 1;
    return done ? device.runs() : QVector<Run>();
}

static QString all_text(const QVector<Run> &runs)
{
    QString text;
    for (const Run &run : runs)
        text += run.text;
    return text;
}

static QString without_spaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Apart, unlike QString::count: a name made of a repeated phrase would
// overlap itself.
static int occurrences(const QString &text, const QString &part)
{
    int n = 0;
    for (int at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + part.size()))
        ++n;
    return n;
}

class TestSchedulePrint : public QObject
{
    Q_OBJECT

private slots:
    void one_table_row_per_box_up_to_four_calls_data();
    void one_table_row_per_box_up_to_four_calls();
    void names_are_printed_whole_inside_the_page_data();
    void names_are_printed_whole_inside_the_page();
    void off_calls_are_struck_through_and_spelled_out_data();
    void off_calls_are_struck_through_and_spelled_out();
    void the_day_comes_first_in_large_type();
    void big_tables_go_on_over_pages_with_their_header();
    void margins_from_the_paper_edge_data();
    void margins_from_the_paper_edge();
    void printing_from_the_dialog_data();
    void printing_from_the_dialog();
};

void TestSchedulePrint::one_table_row_per_box_up_to_four_calls_data()
{
    QTest::addColumn<int>("calls");
    QTest::addColumn<bool>("row_per_box");
    QTest::newRow("1 call") << 1 << true;
    QTest::newRow("3 calls") << 3 << true;
    QTest::newRow("4 calls, the widest that fits") << 4 << true;
    QTest::newRow("5 calls: a row per slot") << 5 << false;
}

void TestSchedulePrint::one_table_row_per_box_up_to_four_calls()
{
    QFETCH(int, calls);
    QFETCH(bool, row_per_box);
    // More boxes than calls, so that box 7's number is no call's.
    const Schedule s = make(7, calls);
    const QVector<Run> runs = printed(s);
    QStringList texts;
    for (const Run &run : runs)
        texts << run.text.trimmed();
    // A column per call, headed by its number (wrapped in a narrow column),
    // or one column of calls.
    const QString flat = without_spaces(all_text(runs));
    QCOMPARE(flat.contains(QStringLiteral("Сигнал%1").arg(calls)), row_per_box);
    QCOMPARE(texts.contains(QStringLiteral("Время")), !row_per_box);
    // A box's number once in its row, or once in each of its slots' rows;
    // the day's lines name the box with its medicine.
    QCOMPARE(texts.count(QStringLiteral("7")), row_per_box ? 1 : calls);
    QCOMPARE(texts.count(QStringLiteral("вкл.")), s.boxes * calls);
}

void TestSchedulePrint::names_are_printed_whole_inside_the_page_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("copies"); // the day's line, and a row per box or per slot
    const QString words
        = QString("Ацетилсалициловая кислота с аскорбиновой кислотой и кофеином ").repeated(4);
    QTest::newRow("markup-like characters") << "Vitamin D <1000 IU> & more" << 3 << 2;
    QTest::newRow("an entity") << "Омега-3 &amp; <b>жирные</b> кислоты" << 4 << 2;
    QTest::newRow("long, of many words, in the wide table") << words << 4 << 2;
    QTest::newRow("long, of many words, in the long table") << words << 5 << 6;
    QTest::newRow("one word wider than the column") << QString(120, QChar(0x0416)) << 4 << 2;
    // Typed into settings.cfg by hand: taller than a page, in the day and
    // in the table.
    QTest::newRow("longer than a page") << words.repeated(30) << 3 << 2;
}

// In the day's line and in the table, every character of the name, and
// nothing past the margins.
void TestSchedulePrint::names_are_printed_whole_inside_the_page()
{
    QFETCH(QString, name);
    QFETCH(int, calls);
    QFETCH(int, copies);
    Schedule s = make(2, calls);
    s.names[1] = name;
    for (int c = 1; c < calls; ++c)
        s.on[s.slot(1, c)] = false; // box 2 in one line of the day
    const QVector<Run> runs = printed(s);
    QVERIFY(!runs.isEmpty());
    // Without the table's other texts, which come between a name's lines
    // where a row goes on over a new page.
    static const QRegularExpression other(
        "^(\\d+|\\d\\d:\\d\\d|вкл\\.|выкл\\.|не задано|не|задано|Ячейка|Название|лекарства|"
        "Название лекарства|Сигнал|Сигнал \\d+)$");
    QString names;
    for (const Run &run : runs)
        if (!other.match(run.text.trimmed()).hasMatch())
            names += run.text;
    QCOMPARE(occurrences(without_spaces(names), without_spaces(name)), copies);
    const qreal margin = 20 / 25.4 * RecordingDevice::DPI;
    const QSizeF page = RecordingDevice().size();
    for (const Run &run : runs) {
        QVERIFY2(run.box.right() <= page.width() - margin + 1, qPrintable(run.text));
        QVERIFY2(run.box.top() >= margin - 1 && run.box.bottom() <= page.height() - margin + 1,
                 qPrintable(run.text));
    }
}

void TestSchedulePrint::off_calls_are_struck_through_and_spelled_out_data()
{
    QTest::addColumn<int>("calls");
    QTest::newRow("a row per box") << 3;
    QTest::newRow("a row per slot") << 5;
}

// Each slot's time is its own, so its runs tell on from off.
void TestSchedulePrint::off_calls_are_struck_through_and_spelled_out()
{
    QFETCH(int, calls);
    Schedule s = make(2, calls);
    s.on[1] = s.on[calls + 2] = false;
    s.set[2] = false; // "не задано", and on
    s.on[calls] = false;
    s.set[calls] = false; // "не задано", and off
    const QVector<Run> runs = printed(s);
    for (int i = 0; i < s.times.size(); ++i) {
        if (!s.has_time(i))
            continue;
        int drawn = 0;
        for (const Run &run : runs) {
            if (run.text.trimmed() == slot_time_text(s, i)) {
                ++drawn;
                QCOMPARE(run.struck, !s.on[i]);
            }
        }
        // A time that is on is in the day too; one that is off only in the table.
        QCOMPARE(drawn, s.on[i] ? 2 : 1);
    }
    int struck_unset = 0, plain_unset = 0;
    for (const Run &run : runs)
        // Whole, or its last word under the first in a narrow column.
        if (QStringList({"не задано", "задано"}).contains(run.text.trimmed()))
            ++(run.struck ? struck_unset : plain_unset);
    QCOMPARE(struck_unset, 1);
    QCOMPARE(plain_unset, 1);
    int spelled = 0;
    for (const Run &run : runs)
        spelled += run.text.trimmed() == QStringLiteral("выкл.") ? 1 : 0;
    QCOMPARE(spelled, 3);
}

// The title, then a line per time of day with the time at 16 pt or more,
// earliest first, before the table's header.
void TestSchedulePrint::the_day_comes_first_in_large_type()
{
    Schedule s = make(3, 2);
    s.times[0] = at(20, 0);
    s.times[1] = at(8, 0);
    s.times[2] = at(8, 0);
    s.times[3] = at(14, 0);
    s.times[4] = at(20, 0);
    s.on[5] = false;
    s.times[5] = at(6, 0);
    const QVector<Run> runs = printed(s);
    QStringList large;
    int header = -1;
    for (int i = 0; i < runs.size(); ++i) {
        if (runs[i].font.pointSizeF() >= 16 && QTime::fromString(runs[i].text, "HH:mm").isValid())
            large << runs[i].text;
        if (header < 0 && runs[i].text == QStringLiteral("Ячейка"))
            header = i;
    }
    QCOMPARE(large, QStringList({"08:00", "14:00", "20:00"}));
    QVERIFY(runs.first().text.startsWith(QStringLiteral("Расписание приёма лекарств, 15.01.2026")));
    const QString before_table = all_text(runs.mid(0, header));
    QVERIFY2(before_table.contains(QStringLiteral("08:00— 1 Лекарство 1, 2 Лекарство 2")),
             qPrintable(before_table));
    QVERIFY2(before_table.contains(QStringLiteral("20:00— 1 Лекарство 1, 3 Лекарство 3")),
             qPrintable(before_table));
    QVERIFY2(!before_table.contains(QStringLiteral("06:00")), qPrintable(before_table));
}

void TestSchedulePrint::big_tables_go_on_over_pages_with_their_header()
{
    int pages = 0;
    const QVector<Run> runs = printed(make(1, 254), &pages);
    QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
    // Each of the 254 times of day has a line of its own before the table.
    QVector<int> headers(pages);
    for (const Run &run : runs)
        if (run.text == QStringLiteral("Время"))
            ++headers[run.page];
    const int first = headers.indexOf(1);
    QVERIFY(first >= 0);
    QCOMPARE(headers.mid(first), QVector<int>(pages - first, 1));
    QCOMPARE(all_text(runs).count(QStringLiteral("вкл.")), 254);
}

void TestSchedulePrint::margins_from_the_paper_edge_data()
{
    QTest::addColumn<qreal>("printer_mm"); // what the printer cannot print on
    QTest::addColumn<qreal>("left_mm"); // where the text starts, from where it can
    QTest::newRow("a PDF: none") << 0.0 << 20.0;
    QTest::newRow("a printer's 5 mm") << 5.0 << 15.0;
    QTest::newRow("wider than ours") << 25.0 << 0.0;
}

// 2 cm from the paper's edge, whatever part of it the printer can print
// on; the painter's origin is where that part begins.
void TestSchedulePrint::margins_from_the_paper_edge()
{
    QFETCH(qreal, printer_mm);
    QFETCH(qreal, left_mm);
    QPageLayout layout = schedule_page_layout();
    QVERIFY(layout.setMargins(QMarginsF(printer_mm, printer_mm, printer_mm, printer_mm)));
    Schedule s = make(2, 3);
    s.names[1] = QString("Ацетилсалициловая кислота ").repeated(6);
    const QVector<Run> runs = printed(s, nullptr, layout);
    QVERIFY(!runs.isEmpty());
    const qreal px = RecordingDevice::DPI / 25.4;
    QCOMPARE(qRound(runs.first().box.left() / px), qRound(left_mm));
    const qreal printable = 210 - 2 * printer_mm;
    for (const Run &run : runs) {
        QVERIFY2(run.box.left() >= left_mm * px - 1, qPrintable(run.text));
        QVERIFY2(run.box.right() <= (printable - left_mm) * px + 1, qPrintable(run.text));
    }
}

void TestSchedulePrint::printing_from_the_dialog_data()
{
    QTest::addColumn<QString>("file"); // typed into the dialog; relative to a new folder
    QTest::addColumn<bool>("printed");
    QTest::newRow("a PDF file") << "schedule.pdf" << true;
    // The folder is there, but no file can be made in it, root or not.
    QTest::newRow("a file that cannot be made") << "/proc/vellomin-schedule.pdf" << false;
}

// The system's print dialog, told to print to a file as a user would type
// it; a printer that cannot start says so.
void TestSchedulePrint::printing_from_the_dialog()
{
    QFETCH(QString, file);
    QFETCH(bool, printed);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(file);
    QWidget main;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        QVERIFY(name);
        name->selectAll();
        QTest::keyClicks(name, path);
        dialog->accept();
    });
    timer.start(5);
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("Ok"));
    print_schedule_dialog(&main);
    timer.stop();
    QProcess text;
    text.start("pdftotext", {path, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    QCOMPARE(page.contains(QStringLiteral("Расписание приёма лекарств, ")
                           + QDate::currentDate().toString("dd.MM.yyyy")),
             printed);
    if (printed) {
        QCOMPARE(answerer.boxes.size(), 0);
        return;
    }
    QTRY_COMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes[0].text, QStringLiteral("Не удалось напечатать расписание."));
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Warning);
}

QTEST_MAIN(TestSchedulePrint)
#include "tst_schedule_print.moc"
