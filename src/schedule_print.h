#pragma once

// The schedule on paper, on A4 portrait: a title with the date, the day in
// time order, the warnings, and the table in large type.

#include "schedule.h"

#include <QDate>
#include <QPageLayout>
#include <QString>

#include <functional>

class QPaintDevice;
class QPagedPaintDevice;

// The page every printout starts from: A4 portrait with no margins of the
// page's own (the printout keeps 2 cm all round).
QPageLayout schedule_page_layout();

// Lays the schedule out on the device's pages and paints it; `today` goes
// into the title. False when the device cannot be painted on.
bool print_schedule(const Schedule &schedule, const QDate &today, QPagedPaintDevice *device);

// The same onto any device whose pages are `layout`; `new_page` turns the
// page.
bool print_schedule(const Schedule &schedule, const QDate &today, QPaintDevice *device,
                    const QPageLayout &layout, const std::function<bool()> &new_page);

// The printout as a PDF document on pages of `layout`; empty when it
// cannot be made.
QByteArray schedule_pdf(const Schedule &schedule, const QDate &today,
                        const QPageLayout &layout = schedule_page_layout());

// The PDF file, whole or not at all. False, with the reason, when it
// cannot be written.
bool write_schedule_pdf(const Schedule &schedule, const QString &path, QString &error,
                        const QPageLayout &layout = schedule_page_layout());
