#include "page_writer.h"

#include <QTextLayout>

namespace printout {

// Large enough for older eyes, on paper as on screen.
constexpr int PRINT_POINTS = 14;
constexpr int TITLE_POINTS = 18;
// The day is what is read most: its times stand out.
constexpr int DAY_TIME_POINTS = 20;
constexpr int DAY_POINTS = 16;
constexpr qreal MARGIN_MM = 20;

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

// The boxes due at one time, apart by semicolons. A line breaks between
// two boxes where it can: a box's number at the start of a line, cut off
// from the word "box", would read as a count of doses.
QVector<TextLine> PageWriter::box_lines(const QStringList &boxes, qreal width) const
{
    QVector<TextLine> lines;
    QString line;
    for (int i = 0; i < boxes.size(); ++i) {
        const QString box = i + 1 < boxes.size() ? boxes[i] + QLatin1Char(';') : boxes[i];
        const QString longer
            = line.isEmpty() ? QStringLiteral("— ") + box : line + QLatin1Char(' ') + box;
        if (line.isEmpty() || wrap(longer, Day, width).size() == 1) {
            line = longer;
            continue;
        }
        lines += wrap(line, Day, width);
        line = box;
    }
    return lines + wrap(line, Day, width);
}

// The time in large type, and beside it the boxes due then, wrapped under
// one another; the first line stands on the time's baseline. The entry
// keeps to one page where it fits; where it does not, each page it goes on
// over starts with its time again, so that no line reads without it.
void PageWriter::day_line(const DoseTime &dose)
{
    const TextLine time = {{dose.time, DayTime}};
    const qreal column = advance({QStringLiteral("00:00"), DayTime}) + mm(4);
    const QVector<TextLine> boxes = box_lines(dose.boxes, width() - column);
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

} // namespace printout
