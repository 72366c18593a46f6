#include "schedule_print.h"

#include "file_errors.h"

#include <QFont>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <cerrno>

// Large enough for older eyes, on paper as on screen.
constexpr int PRINT_POINTS = 14;
// Beyond this many calls a row per box no longer fits the page's width at
// that size, so the table turns to a row per slot.
constexpr int WIDE_CALLS = 4;

// `separator` between the time and the switch: a line break where the
// columns are narrow.
static QString cell(const Schedule &s, int slot, const QString &separator)
{
    const QString time = slot_time_text(s, slot).toHtmlEscaped();
    // Struck through and spelled out: a switched-off alarm must not read
    // as one that rings, in black and white too.
    if (!s.on[slot])
        return QStringLiteral("<s>%1</s>%2выкл.").arg(time, separator);
    return QStringLiteral("<b>%1</b>%2вкл.").arg(time, separator);
}

static QString name_cell(const Schedule &s, int box)
{
    return s.names.value(box).toHtmlEscaped();
}

static QString wide_table(const Schedule &s)
{
    QString html = QStringLiteral("<tr><th>Ячейка</th><th>Название лекарства</th>");
    for (int c = 0; c < s.calls; ++c)
        html += QStringLiteral("<th>Сигнал %1</th>").arg(c + 1);
    html += QStringLiteral("</tr>");
    const QString separator = s.calls > 2 ? QStringLiteral("<br>") : QStringLiteral(" ");
    for (int b = 0; b < s.boxes; ++b) {
        html += QStringLiteral("<tr><td align=center>%1</td><td>%2</td>")
                    .arg(b + 1)
                    .arg(name_cell(s, b));
        for (int c = 0; c < s.calls; ++c)
            html
                += QStringLiteral("<td align=center>%1</td>").arg(cell(s, s.slot(b, c), separator));
        html += QStringLiteral("</tr>");
    }
    return html;
}

static QString long_table(const Schedule &s)
{
    QString html = QStringLiteral(
        "<tr><th>Ячейка</th><th>Название лекарства</th><th>Сигнал</th><th>Время</th></tr>");
    for (int b = 0; b < s.boxes; ++b) {
        for (int c = 0; c < s.calls; ++c) {
            html += QStringLiteral("<tr><td align=center>%1</td><td>%2</td>"
                                   "<td align=center>%3</td><td align=center>%4</td></tr>")
                        .arg(b + 1)
                        .arg(name_cell(s, b))
                        .arg(c + 1)
                        .arg(cell(s, s.slot(b, c), QStringLiteral(" ")));
        }
    }
    return html;
}

QString schedule_html(const Schedule &s, const QDate &today)
{
    QString html
        = QStringLiteral("<p style=\"font-size:18pt\"><b>Расписание приёма лекарств, %1</b></p>")
              .arg(today.toString(QStringLiteral("dd.MM.yyyy")));
    const QStringList warnings = schedule_warnings(s);
    if (!warnings.isEmpty()) {
        html += QStringLiteral("<p><b>Проверьте:</b></p><ul>");
        for (const QString &w : warnings)
            html += QStringLiteral("<li>%1</li>").arg(w.toHtmlEscaped());
        html += QStringLiteral("</ul>");
    }
    html += QStringLiteral("<table border=1 cellspacing=0 cellpadding=3 width=\"100%\">");
    html += s.calls <= WIDE_CALLS ? wide_table(s) : long_table(s);
    html += QStringLiteral("</table>");
    return html;
}

void print_schedule(const Schedule &s, QPagedPaintDevice *device)
{
    QTextDocument doc;
    QFont font = doc.defaultFont();
    font.setPointSize(PRINT_POINTS);
    doc.setDefaultFont(font);
    doc.setHtml(schedule_html(s, QDate::currentDate()));
    doc.print(device);
}

bool write_schedule_pdf(const Schedule &s, const QString &path, QString &error)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        error = file_reason(file, errno);
        return false;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(QStringLiteral("Расписание приёма лекарств"));
        pdf.setCreator(QStringLiteral("Vellomin"));
        // No margins of the page's own: the document keeps 2 cm all round.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                      QPageLayout::Millimeter));
        print_schedule(s, &pdf);
    }
    errno = 0;
    if (!file.commit()) {
        error = file_reason(file, errno);
        return false;
    }
    return true;
}
