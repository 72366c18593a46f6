#pragma once

// Text laid out on printed pages: a few fonts, lines that wrap, tables
// whose rows turn the page where they would not fit.

#include "schedule.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QVector>

#include <functional>

namespace printout {

// The few fonts of the page, each built and measured once per printout.
enum Style { Plain, Bold, Struck, Title, DayTime, Day, STYLES };

QFont style_font(Style style);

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
    QVector<TextLine> box_lines(const QStringList &boxes, qreal width) const;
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

} // namespace printout
