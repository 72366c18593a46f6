#pragma once

// Printing the schedule from the window: the print dialog, or with no
// printer at all the offer of a PDF file.

class QPrinter;
class QWidget;
struct Schedule;

void print_schedule_dialog(QWidget *main_window);
// Prints on `printer` as the print dialog left it: to its PDF file, or on
// its printer; says what went wrong, and where a file went.
void print_schedule_on(QPrinter &printer, const Schedule &schedule);
