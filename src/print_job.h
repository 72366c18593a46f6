#pragma once

// The printout sent to a printer, as the print dialog left it set up.

class QDate;
class QPrinter;
class QString;
struct Schedule;

// Prints `schedule` on the printer `printer` names, with the choices made
// in the dialog. False, with the reason for the user, when the printer is
// gone, the print system does not take the job, or holds it for a
// stopped printer.
bool print_on_printer(const Schedule &schedule, const QDate &today, QPrinter &printer,
                      QString &error);
