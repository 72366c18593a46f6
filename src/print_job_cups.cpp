#include "print_job.h"

#include "schedule_print.h"

#include <QCoreApplication>
#include <QPrintEngine>
#include <QPrinter>

#include <cups/cups.h>

// The toolkit's CUPS engine hands the job to CUPS itself and drops the
// answer, so a queue that refuses it would pass for a printout. The job is
// sent here instead, as the PDF that --schedule-pdf writes, and every step
// of it is checked.

// Where the toolkit's CUPS engine keeps the dialog's CUPS choices (page
// ranges, pages per sheet, the printer's own options), as name, value pairs.
constexpr auto CUPS_OPTIONS = QPrintEngine::PrintEnginePropertyKey(0xfe00);

namespace {

class Options
{
public:
    Options() = default;
    Options(const Options &) = delete;
    Options &operator=(const Options &) = delete;
    ~Options() { cupsFreeOptions(count, options); }
    void add(const QByteArray &name, const QByteArray &value)
    {
        count = cupsAddOption(name.constData(), value.constData(), count, &options);
    }
    int count = 0;
    cups_option_t *options = nullptr;
};

QString gone(const QString &printer)
{
    //: The reason after "Не удалось напечатать расписание: "; %1 is the printer; lower case
    return QCoreApplication::translate("PrintJob", "принтер «%1» не найден").arg(printer);
}

// CUPS's own words for anything else, which it gives in the user's language
// where it has them.
QString refusal(const QString &printer)
{
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        //: The reason after "Не удалось напечатать расписание: "; %1 is the printer; lower case
        return QCoreApplication::translate("PrintJob", "принтер «%1» не принимает задания")
            .arg(printer);
    case IPP_STATUS_ERROR_NOT_FOUND:
        return gone(printer);
    default:
        //: The reason after "Не удалось напечатать расписание: "; %1 is the print system's own
        //: words
        return QCoreApplication::translate("PrintJob", "система печати ответила «%1»")
            .arg(QString::fromUtf8(cupsLastErrorString()));
    }
}

// As the toolkit's engine would have asked for it.
void add_dialog_choices(const QPrinter &printer, Options &options)
{
    const QPageLayout layout = printer.pageLayout();
    options.add("media", layout.pageSize().key().toUtf8());
    if (printer.copyCount() > 1) {
        options.add("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies())
            options.add("Collate", "True");
    }
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.add("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        options.add("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        options.add("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.add("sides", "two-sided-short-edge");
        break;
    }
    if (!portrait)
        options.add("landscape", "");
    const QStringList cups = printer.printEngine()->property(CUPS_OPTIONS).toStringList();
    for (int i = 0; i + 1 < cups.size(); i += 2)
        options.add(cups[i].toUtf8(), cups[i + 1].toUtf8());
}

} // namespace

bool print_on_printer(const Schedule &s, const QDate &today, QPrinter &printer, QString &error)
{
    // "queue/instance" for an instance with options of its own.
    const QString name = printer.printerName();
    const QByteArray queue = name.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instance = name.section(QLatin1Char('/'), 1).toUtf8();
    Options options;
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest) {
        error = gone(name);
        return false;
    }
    if (!instance.isEmpty())
        for (int i = 0; i < dest->num_options; ++i)
            options.add(dest->options[i].name, dest->options[i].value);
    // A stopped queue takes the job and holds it: nothing comes out yet.
    const bool stopped
        = qstrcmp(cupsGetOption("printer-state", dest->num_options, dest->options), "5") == 0;
    cupsFreeDests(1, dest);
    add_dialog_choices(printer, options);

    const QByteArray pdf = schedule_pdf(s, today, printer.pageLayout());
    if (pdf.isEmpty()) {
        //: The reason after "Не удалось напечатать расписание: "; lower case
        error = QCoreApplication::translate("PrintJob", "не удалось построить страницы");
        return false;
    }
    const QByteArray title = printer.docName().toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), title.constData(),
                                  options.count, options.options);
    if (job == 0) {
        error = refusal(name);
        return false;
    }
    const bool started = cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job,
                                           title.constData(), CUPS_FORMAT_PDF, 1)
        == HTTP_STATUS_CONTINUE;
    // Finished whenever it was started: an open request would hold the
    // connection.
    const bool sent = started
        && cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size()))
            == HTTP_STATUS_CONTINUE;
    if (!started
        || cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE
        || !sent) {
        error = refusal(name);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return false;
    }
    if (stopped) {
        //: The reason after "Не удалось напечатать расписание: "; %1 is the printer; the
        //: message adds the full stop
        error = QCoreApplication::translate("PrintJob",
                                            "принтер «%1» остановлен. Задание ждёт в очереди и "
                                            "будет напечатано, когда принтер снова включат")
                    .arg(name);
        return false;
    }
    return true;
}
