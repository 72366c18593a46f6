#include "schedule_print.h"

#include "clock.h"
#include "page_writer.h"
#include "whole_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

// Beyond this many calls a row per box no longer fits the page's width at
// that size, so the table turns to a row per slot.
constexpr int WIDE_CALLS = 4;

using namespace printout;

namespace {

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
        QVector<Column> columns
            = {fitted(page, QCoreApplication::translate("SchedulePrint", "Ячейка"), rows, 0),
               {QCoreApplication::translate("SchedulePrint", "Название лекарства"), 0}};
        for (int c = 0; c < s.calls; ++c)
            //: The heading of the column of each box's call %1.
            columns.append(
                fitted(page, QCoreApplication::translate("SchedulePrint", "Сигнал %1").arg(c + 1),
                       rows, 2 + c, by_words));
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
        fitted(page, QCoreApplication::translate("SchedulePrint", "Ячейка"), rows, 0),
        {QCoreApplication::translate("SchedulePrint", "Название лекарства"), 0},
        fitted(page, QCoreApplication::translate("SchedulePrint", "Сигнал"), rows, 2),
        fitted(page, QCoreApplication::translate("SchedulePrint", "Время"), rows, 3),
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
    //: The printout's title; %1 is the date.
    page.paragraph(QCoreApplication::translate("SchedulePrint", "Расписание приёма лекарств, %1")
                       .arg(today.toString(QStringLiteral("dd.MM.yyyy"))),
                   Title);
    page.paragraph(s.written
                       //: On the printout; %1 is a date and time.
                       ? QCoreApplication::translate("SchedulePrint", "Записано в устройство %1")
                             .arg(QDateTime::fromSecsSinceEpoch(s.written).toString(
                                 QStringLiteral("dd.MM.yyyy HH:mm")))
                       : QCoreApplication::translate(
                           "SchedulePrint", "Когда расписание записано в устройство, неизвестно."),
                   Plain);
    page.skip(page.mm(4));
    const QVector<DoseTime> day = schedule_day(s);
    for (const DoseTime &dose : day)
        page.day_line(dose);
    if (day.isEmpty())
        page.paragraph(QCoreApplication::translate("SchedulePrint", "Ни один сигнал не включён."),
                       Day);
    const QStringList stock = stock_lines(s, current_time());
    if (!stock.isEmpty()) {
        page.skip(page.mm(4));
        //: Above each box's pills left and until when they last.
        page.paragraph(QCoreApplication::translate("SchedulePrint", "Запас таблеток:"), Bold);
        for (const QString &line : stock)
            page.paragraph(QStringLiteral("• ") + line, Plain, page.mm(3));
    }
    page.skip(page.mm(4));
    const QStringList warnings = schedule_warnings(s);
    if (!warnings.isEmpty()) {
        //: Above the list of what is likely a mistake in the schedule.
        page.paragraph(QCoreApplication::translate("SchedulePrint", "Проверьте:"), Bold);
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
        pdf.setTitle(QCoreApplication::translate("SchedulePrint", "Расписание приёма лекарств"));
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
        error = QCoreApplication::translate("SchedulePrint", "не удалось построить PDF");
        return false;
    }
    return write_whole_file(path, bytes, error);
}
