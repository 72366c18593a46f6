#include "print_job.h"

#include "schedule_print.h"

#include <QPrinter>

// The system's print engine: it starts the job when painting begins and
// reports a printer that cannot take it as an error state.
bool print_on_printer(const Schedule &s, const QDate &today, QPrinter &printer, QString &error)
{
    if (!print_schedule(s, today, &printer) || printer.printerState() == QPrinter::Error) {
        error = QStringLiteral("принтер «%1» не начал печать").arg(printer.printerName());
        return false;
    }
    return true;
}
