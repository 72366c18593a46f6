#pragma once

// The schedule on paper: a title with the date, the warnings, and the table
// in large type, on A4 portrait.

#include "schedule.h"

#include <QDate>
#include <QString>

class QPagedPaintDevice;

// The page's rich text; `today` goes into the title.
QString schedule_html(const Schedule &schedule, const QDate &today);

// Lays the schedule out on the device's pages and paints it.
void print_schedule(const Schedule &schedule, QPagedPaintDevice *device);

// False, with the reason, when the file cannot be written.
bool write_schedule_pdf(const Schedule &schedule, const QString &path, QString &error);
