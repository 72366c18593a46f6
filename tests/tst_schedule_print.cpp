// The printed page as it is drawn: a paint device that records every run of
// text with its font and place shows which table was chosen, that names
// come out whole and inside the margins, that off calls are struck
// through, and the day's lines in time order. Then the print dialog, to a
// PDF file, and the offer of one when there is no printer.

#include "alarm_time.h"
#include "message_box.h"
#include "clock.h"
#include "schedule.h"
#include "schedule_print.h"

#include "print_dialog.h"
#include "support.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QScopeGuard>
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
    qreal baseline;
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
             QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent()),
             at.y()});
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
    int pages() const { return engine.page + 1; }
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
        *pages = device.pages();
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
    void initTestCase();
    void one_table_row_per_box_up_to_four_calls_data();
    void one_table_row_per_box_up_to_four_calls();
    void names_are_printed_whole_inside_the_page_data();
    void names_are_printed_whole_inside_the_page();
    void off_calls_are_struck_through_and_spelled_out_data();
    void off_calls_are_struck_through_and_spelled_out();
    void the_day_comes_first_in_large_type();
    void each_counted_box_lasts_until_under_the_day();
    void many_boxes_at_one_time_wrap_between_boxes();
    void big_tables_go_on_over_pages_with_their_header();
    void margins_from_the_paper_edge_data();
    void margins_from_the_paper_edge();
    void a_day_entry_keeps_its_time_on_every_page_data();
    void a_day_entry_keeps_its_time_on_every_page();
    void no_empty_page_before_a_tall_row_data();
    void no_empty_page_before_a_tall_row();
    void the_pdf_says_when_no_call_is_on_data();
    void the_pdf_says_when_no_call_is_on();
    void the_pdf_says_when_the_device_was_written_data();
    void the_pdf_says_when_the_device_was_written();
    void the_page_is_the_same_whatever_the_window_font_data();
    void the_page_is_the_same_whatever_the_window_font();
    void printing_to_a_file_data();
    void printing_to_a_file();
    void no_printer_offers_a_pdf_data();
    void no_printer_offers_a_pdf();

private:
    QTemporaryDir home;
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
// Box 1 counted on a fixed clock, box 2 not: one line, after the day's
// times and before the table.
void TestSchedulePrint::each_counted_box_lasts_until_under_the_day()
{
    const QDateTime now(QDate(2027, 1, 1), QTime(12, 0), Qt::LocalTime);
    set_clock([t = now] { return t; });
    const auto restore = qScopeGuard([] { set_clock({}); });
    Schedule s = make(2, 1);
    s.times[0] = at(8, 0);
    s.times[1] = at(9, 0);
    BoxStock counted;
    counted.kept = true;
    counted.count = {4, now.toSecsSinceEpoch(), 1};
    s.stock = {counted, BoxStock()};
    s.stock_calls = {calls_on(1, s.times, s.on, s.set, 0), calls_on(1, s.times, s.on, s.set, 1)};
    const QVector<Run> runs = printed(s);
    int header = -1, day = -1;
    for (int i = 0; i < runs.size(); ++i) {
        if (header < 0 && runs[i].text == QStringLiteral("Ячейка"))
            header = i;
        if (day < 0 && runs[i].text == QStringLiteral("09:00"))
            day = i;
    }
    QVERIFY(day >= 0 && header > day);
    const QString between = without_spaces(all_text(runs.mid(day, header - day)));
    QVERIFY2(between.contains(without_spaces("Запас таблеток:")), qPrintable(between));
    QVERIFY2(between.contains(without_spaces(
                 "ячейка 1: Лекарство 1 — осталось 4, хватит до 05.01.2027, 08:00")),
             qPrintable(between));
    QCOMPARE(occurrences(between, QStringLiteral("осталось")), 1);
}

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
    // Each box by its number and name, whichever line the entry wraps onto.
    const QString flat = without_spaces(before_table);
    QVERIFY2(flat.contains(without_spaces("08:00— ячейка 1: Лекарство 1; ячейка 2: Лекарство 2")),
             qPrintable(before_table));
    QVERIFY2(flat.contains(without_spaces("20:00— ячейка 1: Лекарство 1; ячейка 3: Лекарство 3")),
             qPrintable(before_table));
    QVERIFY2(!before_table.contains(QStringLiteral("06:00")), qPrintable(before_table));
}

// Six boxes at 08:00 take more than a line: each line starts with a box,
// never with a number that would read as a count of doses.
void TestSchedulePrint::many_boxes_at_one_time_wrap_between_boxes()
{
    Schedule s = make(6, 1);
    s.times.fill(at(8, 0));
    s.names[3] = QStringLiteral("Витамин D3 2000 МЕ");
    const QVector<Run> runs = printed(s);
    int time = -1;
    for (int i = 0; i < runs.size() && time < 0; ++i)
        if (runs[i].text == QStringLiteral("08:00"))
            time = i;
    QVERIFY(time >= 0);
    // A line may be drawn in pieces, one per script.
    QStringList lines;
    for (int i = time + 1; i < runs.size() && runs[i].font == runs[time + 1].font; ++i) {
        if (i > time + 1 && runs[i].baseline == runs[i - 1].baseline)
            lines.last() += runs[i].text;
        else
            lines << runs[i].text;
    }
    QVERIFY2(lines.size() > 1, qPrintable(lines.join('|')));
    const QRegularExpression box(
        QStringLiteral("^(— )?ячейка \\d: [^;]+(; ячейка \\d: [^;]+)*;?$"));
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(box.match(lines[i]).hasMatch(), qPrintable(lines.join('|')));
        QCOMPARE(lines[i].endsWith(';'), i + 1 < lines.size());
    }
    QCOMPARE(
        lines.join(' '),
        QStringLiteral("— ячейка 1: Лекарство 1; ячейка 2: Лекарство 2; ячейка 3: Лекарство 3; "
                       "ячейка 4: Витамин D3 2000 МЕ; ячейка 5: Лекарство 5; ячейка 6: "
                       "Лекарство 6"));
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

// A day entry taller than what is left of the page goes on over the next;
// each page it reaches starts with its time, so no line of boxes stands
// without one.
void TestSchedulePrint::a_day_entry_keeps_its_time_on_every_page_data()
{
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("before"); // one-line entries ahead of it
    // Its first lines on the first page, or only its first.
    QTest::newRow("across the page's end") << 24 << 21;
    QTest::newRow("further down") << 24 << 30;
    QTest::newRow("taller than a page") << 254 << 3;
}

void TestSchedulePrint::a_day_entry_keeps_its_time_on_every_page()
{
    QFETCH(int, boxes);
    QFETCH(int, before);
    // Call 1 of the first boxes each at a time of its own, then every box's
    // call 2 at 23:00, in one entry.
    Schedule s = every_slot_on(
        boxes, 2, [&](int i) { return i % 2 ? at(23, 0) : at(1 + i / 2 / 12, i / 2 % 12 * 5); });
    for (int b = before; b < boxes; ++b)
        s.on[s.slot(b, 0)] = false;
    int pages = 0;
    const QVector<Run> runs = printed(s, &pages);
    QVERIFY(pages > 1);
    // The day's times are at 20 pt, its boxes at 16 pt; the table is smaller.
    QMap<int, qreal> first_boxes;
    QMultiMap<int, qreal> times;
    int lines_of_23 = 0;
    for (const Run &run : runs) {
        if (run.font.pointSize() == 20)
            times.insert(run.page, run.baseline);
        if (run.font.pointSize() == 16) {
            if (!first_boxes.contains(run.page))
                first_boxes[run.page] = run.baseline;
            lines_of_23 += run.text.contains(QStringLiteral("Лекарство ")) ? 1 : 0;
        }
    }
    QVERIFY(lines_of_23 > 1);
    QVERIFY(!first_boxes.isEmpty());
    for (auto page = first_boxes.cbegin(); page != first_boxes.cend(); ++page)
        QVERIFY2(times.values(page.key()).contains(page.value()),
                 qPrintable(QStringLiteral("page %1").arg(page.key() + 1)));
}

// Every page carries text, and none holds only the table's header: a row
// too tall for any page starts under the header it was turned to.
void TestSchedulePrint::no_empty_page_before_a_tall_row_data()
{
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("before"); // boxes ahead of the tall one
    QTest::addColumn<int>("repeat"); // how long its name is
    const QList<int> calls = {3, 5};
    for (int c : calls)
        for (int before : {0, 1, 6})
            for (int repeat : {30, 60})
                QTest::newRow(qPrintable(QStringLiteral("%1 calls, box %2, name of %3")
                                             .arg(c)
                                             .arg(before + 1)
                                             .arg(repeat)))
                    << c << before << repeat;
}

void TestSchedulePrint::no_empty_page_before_a_tall_row()
{
    QFETCH(int, calls);
    QFETCH(int, before);
    QFETCH(int, repeat);
    Schedule s = make(before + 2, calls);
    s.names[before] = QString("Ацетилсалициловая кислота с кофеином ").repeated(repeat);
    int pages = 0;
    const QVector<Run> runs = printed(s, &pages);
    QVector<QStringList> text(pages);
    for (const Run &run : runs)
        text[run.page] << run.text.trimmed();
    static const QStringList header
        = {"Ячейка", "Название лекарства", "Название", "лекарства", "Сигнал", "Время"};
    for (int page = 0; page < pages; ++page) {
        static const QRegularExpression call_header(QStringLiteral("^Сигнал ?\\d+$"));
        QStringList rest;
        for (const QString &t : text[page])
            if (!header.contains(t) && !call_header.match(t).hasMatch())
                rest << t;
        QVERIFY2(!rest.isEmpty(),
                 qPrintable(QStringLiteral("page %1 of %2: %3")
                                .arg(page + 1)
                                .arg(pages)
                                .arg(text[page].join('|'))));
    }
}

// pdftotext's text of `pdf`, and pdfinfo's and pdffonts' reports.
static QString tool_output(const QString &tool, const QString &pdf)
{
    QProcess run;
    run.start(tool,
              tool == QLatin1String("pdftotext") ? QStringList({pdf, "-"}) : QStringList(pdf));
    run.waitForFinished(30000);
    return QString::fromUtf8(run.readAllStandardOutput());
}

static int page_count(const QString &pdf)
{
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(tool_output("pdfinfo", pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The fonts' names, without the subset tags that differ from file to file.
static QStringList font_names(const QString &pdf)
{
    QStringList names;
    for (const QString &line : tool_output("pdffonts", pdf).split('\n').mid(2))
        if (!line.isEmpty())
            names << line.section(' ', 0, 0).section('+', -1);
    names.sort();
    return names;
}

void TestSchedulePrint::initTestCase()
{
    // No printer, whatever this machine has; files in a home of its own.
    qputenv("CUPS_SERVER", QFile::encodeName(home.filePath("no-cups.sock")));
    qputenv("HOME", QFile::encodeName(home.path()));
    QVERIFY(QDir(home.path()).mkpath("Documents"));
    set_up_message_font();
}

// The PDF as --schedule-pdf writes it, whose own application keeps the
// system's font.
static QString exported(const Schedule &s, const QString &path)
{
    QString error;
    if (!write_schedule_pdf(s, path, error))
        qWarning("%s", qPrintable(error));
    return path;
}

void TestSchedulePrint::the_pdf_says_when_no_call_is_on_data()
{
    QTest::addColumn<int>("on"); // the one slot on, or -1
    QTest::addColumn<bool>("said");
    QTest::newRow("all off") << -1 << true;
    QTest::newRow("one on") << 4 << false;
}

void TestSchedulePrint::the_pdf_says_when_no_call_is_on()
{
    QFETCH(int, on);
    QFETCH(bool, said);
    Schedule s = make(3, 2);
    for (int i = 0; i < s.on.size(); ++i)
        s.on[i] = i == on;
    QTemporaryDir dir;
    const QString text = tool_output("pdftotext", exported(s, dir.filePath("s.pdf")));
    QVERIFY2(text.contains(QStringLiteral("Расписание приёма лекарств")), qPrintable(text));
    QCOMPARE(text.contains(QStringLiteral("Ни один сигнал не включён.")), said);
    QCOMPARE(text.count(QStringLiteral("выкл.")), s.on.size() - (said ? 0 : 1));
}

void TestSchedulePrint::the_pdf_says_when_the_device_was_written_data()
{
    QTest::addColumn<QDateTime>("written"); // invalid: not known
    QTest::addColumn<QString>("said");
    QTest::newRow("written") << QDateTime(QDate(2026, 12, 31), QTime(14, 5))
                             << "Записано в устройство 31.12.2026 14:05";
    QTest::newRow("not known") << QDateTime()
                               << "Когда расписание записано в устройство, неизвестно.";
}

void TestSchedulePrint::the_pdf_says_when_the_device_was_written()
{
    QFETCH(QDateTime, written);
    QFETCH(QString, said);
    Schedule s = make(2, 2);
    s.written = written.isValid() ? quint32(written.toSecsSinceEpoch()) : 0;
    QTemporaryDir dir;
    const QString text = tool_output("pdftotext", exported(s, dir.filePath("s.pdf")));
    QVERIFY2(text.contains(said), qPrintable(text));
}

void TestSchedulePrint::the_page_is_the_same_whatever_the_window_font_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("calls");
    // The window takes this one on Linux for its form.
    QTest::newRow("condensed, 254 slots") << "DejaVu Sans Condensed" << 254;
    QTest::newRow("condensed, 4 calls") << "DejaVu Sans Condensed" << 4;
    QTest::newRow("serif, 254 slots") << "DejaVu Serif" << 254;
}

// Print to File as the dialog leaves the printer, in the window's font,
// against the export.
void TestSchedulePrint::the_page_is_the_same_whatever_the_window_font()
{
    QFETCH(QString, family);
    QFETCH(int, calls);
    const Schedule s = make(calls == 254 ? 1 : 20, calls);
    QTemporaryDir dir;
    const QString reference = exported(s, dir.filePath("export.pdf"));
    const QFont font = QApplication::font();
    QFont window_font = font;
    window_font.setFamily(family);
    QApplication::setFont(window_font);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(schedule_page_layout());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("Ok"));
    print_schedule_on(printer, s);
    QApplication::setFont(font);
    QCOMPARE(answerer.boxes.size(), 1);
    const int pages = page_count(printer.outputFileName());
    qInfo("%d pages", pages);
    QVERIFY(pages > 0);
    QCOMPARE(pages, page_count(reference));
    QCOMPARE(font_names(printer.outputFileName()), font_names(reference));
    QCOMPARE(font_names(reference), QStringList({"DejaVuSans", "DejaVuSans-Bold"}));
}

void TestSchedulePrint::printing_to_a_file_data()
{
    QTest::addColumn<QString>("file"); // relative to a new folder
    QTest::addColumn<QString>("said");
    QTest::newRow("a PDF file") << "schedule.pdf"
                                << "Расписание сохранено в PDF-файл:\n%1";
    // The folder is there, but no file can be made in it, root or not.
    QTest::newRow("a file that cannot be made") << "/proc/vellomin-schedule.pdf"
                                                << "Не удалось напечатать расписание: %1: ";
    QTest::newRow("the settings file")
        << QDir::current().absoluteFilePath("settings.cfg")
        << "Не удалось напечатать расписание: %1: это файл настроек";
}

// The printer as the print dialog leaves it for Print to File: the file
// is written by the export's checked writer, and the box says where.
void TestSchedulePrint::printing_to_a_file()
{
    QFETCH(QString, file);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(file);
    const QByteArray before = "NUM_BOX=2\nNUM_BOX_CALL=3\n";
    QFile settings(path);
    if (path.endsWith("settings.cfg"))
        QVERIFY(settings.open(QIODevice::WriteOnly) && settings.write(before) == before.size()
                && settings.flush());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("Ok"));
    print_schedule_on(printer, make(2, 3));
    const bool printed = !said.startsWith(QStringLiteral("Не"));
    QCOMPARE(tool_output("pdftotext", path)
                 .contains(QStringLiteral("Расписание приёма лекарств, ")
                           + QDate::currentDate().toString("dd.MM.yyyy")),
             printed);
    QCOMPARE(answerer.boxes.size(), 1);
    QVERIFY2(answerer.boxes[0].text.startsWith(said.arg(QDir::toNativeSeparators(path))),
             qPrintable(answerer.boxes[0].text));
    QCOMPARE(answerer.boxes[0].icon, printed ? QMessageBox::Information : QMessageBox::Warning);
    QCOMPARE(box_look_faults(answerer.boxes[0]), QString());
    if (path.endsWith("settings.cfg"))
        QCOMPARE(bytes_of(path), before);
}

void TestSchedulePrint::no_printer_offers_a_pdf_data()
{
    QTest::addColumn<QString>("answer"); // in the first box
    QTest::addColumn<QString>("typed"); // into the file dialog, empty to keep its name
    QTest::addColumn<QString>("written"); // under the home folder
    QTest::addColumn<QMessageBox::Icon>("then"); // the last box's
    QTest::newRow("saved as offered")
        << "Сохранить в PDF…"
        << ""
        << "Documents/Расписание приёма лекарств.pdf" << QMessageBox::Information;
    QTest::newRow("named without .pdf") << "Сохранить в PDF…"
                                        << "на кухню"
                                        << "Documents/на кухню.pdf" << QMessageBox::Information;
    QTest::newRow("a file that cannot be made") << "Сохранить в PDF…"
                                                << "/proc/vellomin.pdf"
                                                << "" << QMessageBox::Warning;
    QTest::newRow("cancelled") << "Отмена"
                               << ""
                               << "" << QMessageBox::Warning;
}

// With no printer at all the print command says so and saves a PDF in the
// documents folder, through a file dialog that starts there.
void TestSchedulePrint::no_printer_offers_a_pdf()
{
    QFETCH(QString, answer);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QMessageBox::Icon, then);
    QDir documents(home.filePath("Documents"));
    for (const QString &name : documents.entryList(QDir::Files))
        QVERIFY(documents.remove(name));
    QWidget main;
    QString start_folder, start_name;
    QTimer files;
    connect(&files, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        start_folder = dialog->directory().absolutePath();
        start_name = dialog->selectedFiles().value(0);
        if (!typed.isEmpty())
            dialog->selectFile(typed);
        static_cast<QDialog *>(dialog)->accept();
    });
    files.start(5);
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click(answer)).then(BoxAnswerer::click("Ok"));
    print_schedule_dialog(&main);
    files.stop();
    QVERIFY(!answerer.boxes.isEmpty());
    QCOMPARE(answerer.boxes[0].text,
             QStringLiteral("Не найден ни один принтер. Расписание можно сохранить в PDF-файл и "
                            "напечатать позже или на другом компьютере."));
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(box_look_faults(answerer.boxes[0], {QMessageBox::AcceptRole, QMessageBox::RejectRole}),
             QString());
    const bool saving = answer != QStringLiteral("Отмена");
    QCOMPARE(answerer.boxes.size(), saving ? 2 : 1);
    QCOMPARE(answerer.boxes.last().icon, then);
    QCOMPARE(start_folder, saving ? documents.absolutePath() : QString());
    if (saving)
        QCOMPARE(start_name, documents.filePath("Расписание приёма лекарств.pdf"));
    const QStringList made = documents.entryList(QDir::Files);
    QCOMPARE(made, written.isEmpty() ? QStringList() : QStringList({written.section('/', 1)}));
    if (!written.isEmpty()) {
        const QString path = QDir(home.path()).filePath(written);
        QCOMPARE(answerer.boxes[1].text,
                 QStringLiteral("Расписание сохранено в PDF-файл:\n") + path);
        QVERIFY(tool_output("pdftotext", path).contains(QStringLiteral("Расписание приёма")));
    } else if (saving) {
        QVERIFY2(answerer.boxes[1].text.startsWith(
                     QStringLiteral("Не удалось напечатать расписание: /proc/vellomin.pdf: ")),
                 qPrintable(answerer.boxes[1].text));
    }
}

QTEST_MAIN(TestSchedulePrint)
#include "tst_schedule_print.moc"
