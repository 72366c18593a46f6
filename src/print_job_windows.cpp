#include "print_job.h"

#include "schedule_print.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>

// The system's print engine: it starts the job when painting begins and
// reports a printer that cannot take it as an error state.
bool print_on_printer(const Schedule &s, const QDate &today, QPrinter &printer, QString &error)
{
    // It may have gone while the dialog was open.
    if (!QPrinterInfo::availablePrinterNames().contains(printer.printerName())) {
        //: The reason after "Не удалось напечатать расписание: "; %1 is the printer; lower case
        error = QCoreApplication::translate("PrintJob", "принтер «%1» не найден")
                    .arg(printer.printerName());
        return false;
    }
    if (!print_schedule(s, today, &printer) || printer.printerState() == QPrinter::Error) {
        //: The reason after "Не удалось напечатать расписание: "; %1 is the printer; lower case
        error = QCoreApplication::translate("PrintJob", "принтер «%1» не начал печать")
                    .arg(printer.printerName());
        return false;
    }
    return true;
}
