#include "schedule_print.h"

#include "whole_file.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

// Large enough for older eyes, on paper as on screen.
constexpr int PRINT_POINTS = 14;
constexpr int TITLE_POINTS = 18;
// The day is what is read most: its times stand out.
constexpr int DAY_TIME_POINTS = 20;
constexpr int DAY_POINTS = 16;
// Beyond this many calls a row per box no longer fits the page's width at
// that size, so the table turns to a row per slot.
constexpr int WIDE_CALLS = 4;
constexpr qreal MARGIN_MM = 20;

namespace {

// The few fonts of the page, each built and measured once per printout.
enum Style { Plain, Bold, Struck, Title, DayTime, Day, STYLES };

QFont style_font(Style style)
{
    static const struct
    {
        int points;
        bool bold, struck;
    } looks[STYLES] = {{PRINT_POINTS, false, false},   {PRINT_POINTS, true, false},
                       {PRINT_POINTS, false, true},    {TITLE_POINTS, true, false},
                       {DAY_TIME_POINTS, true, false}, {DAY_POINTS, false, false}};
    // Named, not the application's font: the window takes a condensed cut
    // for its form, which would make the print dialog's page narrower and
    // longer than the exported PDF's. Where the face is missing, the
    // system's sans serif stands in, on both paths alike.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setStretch(QFont::Unstretched);
    // No ligatures: the PDF's text must read back letter for letter.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPointSize(looks[style].points);
    font.setBold(looks[style].bold);
    font.setStrikeOut(looks[style].struck);
    return font;
}

// Runs of one style side by side on one line of text.
struct Piece
{
    QString text;
    Style style;
};
using TextLine = QVector<Piece>;

struct Cell
{
    QVector<TextLine> lines;
    bool centred = true;
};

struct Column
{
    QString header;
    qreal width;
};

// Paints from the top of the first page down, line by line, and turns the
// page where the next line or table row would not fit.
class PageWriter
{
public:
    PageWriter(QPaintDevice *device, const QPageLayout &page,
               const std::function<bool()> &new_page);
    bool active() const { return painter.isActive(); }
    qreal mm(qreal millimetres) const { return millimetres * device->logicalDpiY() / 25.4; }
    qreal width() const { return area.width(); }
    qreal advance(const Piece &piece) const;
    qreal width_of(const TextLine &line) const;
    qreal pad() const { return cell_pad; }
    QVector<TextLine> wrap(const QString &text, Style style, qreal width) const;
    void paragraph(const QString &text, Style style, qreal indent = 0);
    void day_line(const DoseTime &dose);
    void table(const QVector<Column> &columns, const QVector<QVector<Cell>> &rows);
    void skip(qreal height) { y += height; }

private:
    qreal height(const TextLine &line) const;
    qreal ascent(const TextLine &line) const;
    qreal height(const Cell &cell) const;
    qreal height(const QVector<Cell> &cells) const;
    QVector<Cell> take_lines(QVector<Cell> &cells, qreal room) const;
    void make_room(qreal needed);
    void draw(const TextLine &line, qreal x, qreal baseline);
    void row(const QVector<Column> &columns, const QVector<Cell> &cells, qreal row_height);

    QPaintDevice *device;
    std::function<bool()> new_page;
    QPainter painter;
    QVector<QFont> fonts;
    QVector<QFontMetricsF> metrics;
    int painter_style = -1;
    QRectF area; // inside the margins, in the painter's coordinates
    qreal y = 0;
    qreal cell_pad = 0;
};

PageWriter::PageWriter(QPaintDevice *device, const QPageLayout &page,
                       const std::function<bool()> &new_page)
    : device(device)
    , new_page(new_page)
{
    if (!painter.begin(device))
        return;
    for (int style = 0; style < STYLES; ++style) {
        fonts.append(QFont(style_font(Style(style)), device));
        metrics.append(QFontMetricsF(fonts.last(), device));
    }
    // The margins are measured from the paper's edge; the painter starts
    // where the printer can print.
    const int dpi = device->logicalDpiY();
    const QRectF paper = page.fullRectPixels(dpi);
    const QRectF printable = page.paintRectPixels(dpi);
    const qreal margin = mm(MARGIN_MM);
    area = paper.adjusted(margin, margin, -margin, -margin)
               .translated(-printable.topLeft())
               .intersected(QRectF(QPointF(0, 0), printable.size()));
    y = area.top();
    cell_pad = mm(2);
    painter.setPen(QPen(Qt::black, mm(0.3)));
}

qreal PageWriter::advance(const Piece &piece) const
{
    return metrics[piece.style].horizontalAdvance(piece.text);
}

qreal PageWriter::width_of(const TextLine &line) const
{
    qreal w = 0;
    for (const Piece &piece : line)
        w += advance(piece);
    return w;
}

qreal PageWriter::height(const TextLine &line) const
{
    qreal h = 0;
    for (const Piece &piece : line)
        h = qMax(h, metrics[piece.style].lineSpacing());
    return h;
}

qreal PageWriter::ascent(const TextLine &line) const
{
    qreal a = 0;
    for (const Piece &piece : line)
        a = qMax(a, metrics[piece.style].ascent());
    return a;
}

qreal PageWriter::height(const Cell &cell) const
{
    qreal h = 0;
    for (const TextLine &line : cell.lines)
        h += height(line);
    return h;
}

// Broken between words where it can, inside a word where one is wider
// than `width`: nothing of a long name is cut off.
QVector<TextLine> PageWriter::wrap(const QString &text, Style style, qreal width) const
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QVector<TextLine> lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, fonts[style], device);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // A space where the line breaks hangs past the width unseen.
            QString text = paragraph.mid(line.textStart(), line.textLength());
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            lines.append({{text, style}});
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            lines.append({{QString(), style}});
    }
    return lines;
}

void PageWriter::make_room(qreal needed)
{
    if (y + needed <= area.bottom() || y <= area.top())
        return;
    new_page();
    y = area.top();
}

void PageWriter::draw(const TextLine &line, qreal x, qreal baseline)
{
    for (const Piece &piece : line) {
        if (painter_style != piece.style) {
            painter.setFont(fonts[piece.style]);
            painter_style = piece.style;
        }
        painter.drawText(QPointF(x, baseline), piece.text);
        x += advance(piece);
    }
}

void PageWriter::paragraph(const QString &text, Style style, qreal indent)
{
    for (const TextLine &line : wrap(text, style, width() - indent)) {
        make_room(height(line));
        draw(line, area.left() + indent, y + ascent(line));
        y += height(line);
    }
}

// The time in large type, and beside it the boxes due then, wrapped under
// one another; the first line stands on the time's baseline. The entry
// keeps to one page where it fits; where it does not, each page it goes on
// over starts with its time again, so that no line reads without it.
void PageWriter::day_line(const DoseTime &dose)
{
    const TextLine time = {{dose.time, DayTime}};
    const qreal column = advance({QStringLiteral("00:00"), DayTime}) + mm(4);
    const QVector<TextLine> boxes
        = wrap(QStringLiteral("— ") + dose.boxes.join(QStringLiteral(", ")), Day, width() - column);
    auto beside_time = [&](const TextLine &line) {
        return qMax(height(time), ascent(time) - ascent(line) + height(line));
    };
    qreal whole = beside_time(boxes[0]);
    for (int i = 1; i < boxes.size(); ++i)
        whole += height(boxes[i]);
    make_room(qMin(whole, area.height()));
    for (int i = 0; i < boxes.size(); ++i) {
        const bool turn = i > 0 && y + height(boxes[i]) > area.bottom();
        if (turn) {
            new_page();
            y = area.top();
        }
        if (i == 0 || turn) {
            draw(time, area.left(), y + ascent(time));
            draw(boxes[i], area.left() + column, y + ascent(time));
            y += beside_time(boxes[i]);
        } else {
            draw(boxes[i], area.left() + column, y + ascent(boxes[i]));
            y += height(boxes[i]);
        }
    }
    y += mm(1);
}

void PageWriter::row(const QVector<Column> &columns, const QVector<Cell> &cells, qreal row_height)
{
    qreal x = area.left();
    for (int c = 0; c < columns.size(); ++c) {
        const QRectF box(x, y, columns[c].width, row_height);
        painter.drawRect(box);
        qreal top = box.top() + (row_height - height(cells[c])) / 2;
        for (const TextLine &line : cells[c].lines) {
            const qreal left = cells[c].centred ? box.left() + (box.width() - width_of(line)) / 2
                                                : box.left() + cell_pad;
            draw(line, left, top + ascent(line));
            top += height(line);
        }
        x += columns[c].width;
    }
    y += row_height;
}

qreal PageWriter::height(const QVector<Cell> &cells) const
{
    qreal h = 0;
    for (const Cell &cell : cells)
        h = qMax(h, height(cell) + 2 * cell_pad);
    return h;
}

// The lines of each cell that fit `room`, taken off the front of `cells`.
QVector<Cell> PageWriter::take_lines(QVector<Cell> &cells, qreal room) const
{
    QVector<Cell> part;
    for (Cell &cell : cells) {
        part.append({{}, cell.centred});
        qreal used = 2 * cell_pad;
        while (!cell.lines.isEmpty() && used + height(cell.lines.first()) <= room) {
            used += height(cell.lines.first());
            part.last().lines.append(cell.lines.takeFirst());
        }
    }
    return part;
}

// The header row again on every page the table reaches; a row taller than
// what is left of a page goes on over the next, line by line.
void PageWriter::table(const QVector<Column> &columns, const QVector<QVector<Cell>> &rows)
{
    QVector<Cell> header;
    for (const Column &column : columns)
        header.append({wrap(column.header, Bold, column.width - 2 * cell_pad)});
    const qreal header_height = height(header);
    bool header_due = true;
    for (QVector<Cell> cells : rows) {
        const qreal top = y;
        make_room((header_due ? header_height : 0) + height(cells));
        if (header_due || y != top)
            row(columns, header, header_height);
        header_due = false;
        while (y + height(cells) > area.bottom()) {
            const qreal room = area.bottom() - y;
            const QVector<Cell> part = take_lines(cells, room);
            if (height(part) <= 2 * cell_pad)
                break; // not a line fits: drawn past the margin rather than lost
            row(columns, part, room);
            new_page();
            y = area.top();
            row(columns, header, header_height);
        }
        row(columns, cells, height(cells));
    }
}

// Struck through and spelled out: a switched-off alarm must not read as
// one that rings, in black and white too.
QVector<TextLine> slot_lines(const Schedule &s, int slot, bool two_lines)
{
    const bool on = s.on[slot];
    const Piece time = {slot_time_text(s, slot), on ? Bold : Struck};
    const Piece state = {slot_switch_text(s, slot), Plain};
    if (two_lines)
        return {{time}, {state}};
    return {{time, {QLatin1Char(' ') + state.text, Plain}}};
}

Cell plain_cell(const QString &text)
{
    return {{{{text, Plain}}}};
}

qreal widest_word(const PageWriter &page, const TextLine &line)
{
    qreal w = 0;
    for (const Piece &piece : line)
        for (const QString &word : piece.text.split(QLatin1Char(' ')))
            w = qMax(w, page.width_of({{word, piece.style}}));
    return w;
}

// Wide enough for its header in bold and for every line of its cells, or,
// `by_words`, for their longest words, the lines then wrapping to fit.
Column fitted(const PageWriter &page, const QString &header, QVector<QVector<Cell>> &rows,
              int column, bool by_words = false)
{
    auto need = [&](const TextLine &line) {
        return by_words ? widest_word(page, line) : page.width_of(line);
    };
    qreal w = need({{header, Bold}});
    for (const QVector<Cell> &cells : rows)
        for (const TextLine &line : cells[column].lines)
            w = qMax(w, need(line));
    if (by_words) {
        for (QVector<Cell> &cells : rows) {
            QVector<TextLine> wrapped;
            for (const TextLine &line : cells[column].lines)
                wrapped += line.size() == 1 ? page.wrap(line[0].text, line[0].style, w)
                                            : QVector<TextLine> {line};
            cells[column].lines = wrapped;
        }
    }
    return {header, w + 2 * page.pad()};
}

// The name's column takes what the others leave, and the names wrap in it;
// the rows hold `rows_per_box` rows of each box in turn.
void fill_names(PageWriter &page, const Schedule &s, int rows_per_box, QVector<Column> &columns,
                QVector<QVector<Cell>> &rows)
{
    qreal rest = page.width();
    for (const Column &column : columns)
        rest -= column.width;
    columns[1].width = rest;
    for (int b = 0; b < s.boxes; ++b) {
        const Cell name = {page.wrap(s.names.value(b), Plain, rest - 2 * page.pad()), false};
        for (int r = b * rows_per_box; r < (b + 1) * rows_per_box; ++r)
            rows[r][1] = name;
    }
}

// A row per box, a column per call.
void wide_table(PageWriter &page, const Schedule &s)
{
    // Narrow columns: the time above the switch.
    const bool two_lines = s.calls > 2;
    QVector<QVector<Cell>> rows;
    for (int b = 0; b < s.boxes; ++b) {
        QVector<Cell> cells = {plain_cell(QString::number(b + 1)), {}};
        for (int c = 0; c < s.calls; ++c)
            cells.append({slot_lines(s, s.slot(b, c), two_lines)});
        rows.append(cells);
    }
    auto columns_by = [&](bool by_words) {
        QVector<Column> columns = {fitted(page, QStringLiteral("Ячейка"), rows, 0),
                                   {QStringLiteral("Название лекарства"), 0}};
        for (int c = 0; c < s.calls; ++c)
            columns.append(
                fitted(page, QStringLiteral("Сигнал %1").arg(c + 1), rows, 2 + c, by_words));
        return columns;
    };
    // Names need room: where whole lines leave them less than a quarter of
    // the page, the calls' headers and times wrap between words.
    QVector<Column> columns = columns_by(false);
    qreal calls_width = 0;
    for (const Column &column : columns)
        calls_width += column.width;
    if (calls_width > page.width() * 3 / 4)
        columns = columns_by(true);
    fill_names(page, s, 1, columns, rows);
    page.table(columns, rows);
}

// A row per slot.
void long_table(PageWriter &page, const Schedule &s)
{
    QVector<QVector<Cell>> rows;
    for (int b = 0; b < s.boxes; ++b)
        for (int c = 0; c < s.calls; ++c)
            rows.append({plain_cell(QString::number(b + 1)),
                         {},
                         plain_cell(QString::number(c + 1)),
                         {slot_lines(s, s.slot(b, c), false)}});
    QVector<Column> columns = {
        fitted(page, QStringLiteral("Ячейка"), rows, 0),
        {QStringLiteral("Название лекарства"), 0},
        fitted(page, QStringLiteral("Сигнал"), rows, 2),
        fitted(page, QStringLiteral("Время"), rows, 3),
    };
    fill_names(page, s, s.calls, columns, rows);
    page.table(columns, rows);
}

} // namespace

QPageLayout schedule_page_layout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

bool print_schedule(const Schedule &s, const QDate &today, QPagedPaintDevice *device)
{
    return print_schedule(s, today, device, device->pageLayout(),
                          [device] { return device->newPage(); });
}

bool print_schedule(const Schedule &s, const QDate &today, QPaintDevice *device,
                    const QPageLayout &layout, const std::function<bool()> &new_page)
{
    PageWriter page(device, layout, new_page);
    if (!page.active())
        return false;
    page.paragraph(QStringLiteral("Расписание приёма лекарств, %1")
                       .arg(today.toString(QStringLiteral("dd.MM.yyyy"))),
                   Title);
    page.skip(page.mm(4));
    const QVector<DoseTime> day = schedule_day(s);
    for (const DoseTime &dose : day)
        page.day_line(dose);
    if (day.isEmpty())
        page.paragraph(QStringLiteral("Ни один сигнал не включён."), Day);
    page.skip(page.mm(4));
    const QStringList warnings = schedule_warnings(s);
    if (!warnings.isEmpty()) {
        page.paragraph(QStringLiteral("Проверьте:"), Bold);
        for (const QString &warning : warnings)
            page.paragraph(QStringLiteral("• ") + warning, Plain, page.mm(3));
        page.skip(page.mm(4));
    }
    if (s.calls <= WIDE_CALLS)
        wide_table(page, s);
    else
        long_table(page, s);
    return true;
}

QByteArray schedule_pdf(const Schedule &s, const QDate &today, const QPageLayout &layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(QStringLiteral("Расписание приёма лекарств"));
        pdf.setCreator(QStringLiteral("Vellomin"));
        pdf.setPageLayout(layout);
        if (!print_schedule(s, today, &pdf))
            return QByteArray();
    }
    return bytes;
}

// Laid out in memory first: the file is written in one checked piece.
bool write_schedule_pdf(const Schedule &s, const QString &path, QString &error,
                        const QPageLayout &layout)
{
    const QByteArray bytes = schedule_pdf(s, QDate::currentDate(), layout);
    if (bytes.isEmpty()) {
        error = QStringLiteral("не удалось построить PDF");
        return false;
    }
    return write_whole_file(path, bytes, error);
}
