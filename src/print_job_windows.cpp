#include "print_job.h"

#include "schedule_print.h"

#include <QPrinter>
#include <QPrinterInfo>

// The system's print engine: it starts the job when painting begins and
// reports a printer that cannot take it as an error state.
bool print_on_printer(const Schedule &s, const QDate &today, QPrinter &printer, QString &error)
{
    // It may have gone while the dialog was open.
    if (!QPrinterInfo::availablePrinterNames().contains(printer.printerName())) {
        error = QStringLiteral("принтер «%1» не найден").arg(printer.printerName());
        return false;
    }
    if (!print_schedule(s, today, &printer) || printer.printerState() == QPrinter::Error) {
        error = QStringLiteral("принтер «%1» не начал печать").arg(printer.printerName());
        return false;
    }
    return true;
}
