#include "box_stock.h"

#include "clock.h"
#include "schedule.h"
#include "widget_state.h"

#include <QTimeZone>

#include <algorithm>

QVector<QTime> calls_on(int calls, const QVector<quint32> &times, const QVector<bool> &on,
                        const QVector<bool> &set, int box)
{
    QVector<QTime> out;
    for (int c = 0; c < calls; ++c) {
        const int i = box * calls + c;
        if (i < times.size() && on.value(i) && set.value(i) && times[i] != 0)
            out << QDateTime::fromSecsSinceEpoch(times[i], Qt::LocalTime).time();
    }
    // Compared as a set: the order of the calls is not the schedule's.
    std::sort(out.begin(), out.end());
    return out;
}

StockLeft box_left(const BoxStock &stock, const QVector<QTime> &times, const QDateTime &now)
{
    return pills_left(stock.count, times, now, QTimeZone::systemTimeZone());
}

static QString date_time_text(const QDateTime &t)
{
    return t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy, HH:mm"));
}

static QString date_text(const QDateTime &t)
{
    return t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
}

StockTexts stock_texts(const BoxStock &stock, const QVector<QTime> &times, const QDateTime &now)
{
    if (!stock.counts())
        return {};
    const StockLeft left = box_left(stock, times, now);
    StockTexts out;
    out.left = QString::number(left.pills);
    switch (left.status) {
    case StockLeft::Unused:
        //: What a box's stock lasts when none of its calls is on.
        out.until = QCoreApplication::translate("BoxStock", "не расходуется");
        break;
    case StockLeft::Lasting:
        out.until = date_time_text(left.last_dose);
        out.lasting = true;
        break;
    case StockLeft::RanOut:
        //: %1 is the date the box's last whole dose went.
        out.until = QCoreApplication::translate("BoxStock", "закончились %1")
                        .arg(date_text(left.last_dose));
        break;
    }
    return out;
}

QStringList stock_warnings(const QVector<BoxStock> &stock, const QVector<QVector<QTime>> &calls,
                           const QVector<QString> &names, int warn_days, const QDateTime &now)
{
    QStringList out;
    for (int b = 0; b < stock.size(); ++b) {
        for (const QString *unread :
             {&stock[b].unread_pills, &stock[b].unread_counted, &stock[b].unread_dose}) {
            if (!unread->isEmpty())
                out << *unread;
        }
        if (!stock[b].counts())
            continue;
        const StockLeft left = box_left(stock[b], calls.value(b), now);
        const QString name = names.value(b).trimmed();
        const QString box = name.isEmpty()
            //: How a stock warning names a box without a name; %1 is its number.
            ? QCoreApplication::translate("BoxStock", "Ячейка %1").arg(b + 1)
            //: How a stock warning names a box; %1 is its number, %2 its medicine.
            : QCoreApplication::translate("BoxStock", "Ячейка %1 («%2»)").arg(b + 1).arg(name);
        if (left.status == StockLeft::RanOut) {
            //: %1 is "Ячейка 2 («Метформин»)", %2 the date the last whole dose went.
            out << QCoreApplication::translate("BoxStock", "%1: таблетки закончились %2")
                       .arg(box, date_text(left.last_dose));
            continue;
        }
        if (left.status != StockLeft::Lasting)
            continue;
        const qint64 days = now.toLocalTime().date().daysTo(left.last_dose.toLocalTime().date());
        if (days > warn_days)
            continue;
        if (days == 0)
            //: %1 is "Ячейка 2 («Метформин»)", %2 the time of today's last whole dose.
            out << QCoreApplication::translate(
                       "BoxStock", "%1: таблеток хватит до %2 — последний приём сегодня")
                       .arg(box, date_time_text(left.last_dose));
        else
            //: %1 is "Ячейка 2 («Метформин»)", %2 the date and time of the last whole dose,
            //: %n the days from today to then.
            out << QCoreApplication::translate("BoxStock", "%1: таблеток хватит до %2 — на %n дней",
                                               nullptr, int(days))
                       .arg(box, date_time_text(left.last_dose));
    }
    return out;
}

QVector<QVector<QTime>> current_calls_on()
{
    const Schedule s = current_schedule();
    QVector<QVector<QTime>> out;
    for (int b = 0; b < s.boxes; ++b)
        out << calls_on(s.calls, s.times, s.on, s.set, b);
    return out;
}

QStringList current_stock_warnings()
{
    QStringList out;
    if (!warn_days_unread.isEmpty())
        out << warn_days_unread;
    return out << stock_warnings(box_stock, saved_calls, drug_name, warn_days, current_time());
}

static bool whole_number(const QString &text, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok, 10);
    return ok && n >= low && n <= high;
}

QString pills_refusal(const QString &text)
{
    if (text.trimmed().isEmpty() || whole_number(text, 0, MAX_PILLS))
        return QString();
    //: %1 is what the user typed into a box's cell of pills left, %2 the most it takes.
    return QCoreApplication::translate("BoxStock",
                                       "«%1» — не число таблеток. Введите целое число от 0 до %2 "
                                       "(пусто — не считать); Esc — оставить как было.")
        .arg(text)
        .arg(MAX_PILLS);
}

QString dose_refusal(const QString &text)
{
    if (whole_number(text, 1, MAX_DOSE))
        return QString();
    //: %1 is what the user typed into a box's cell of pills per call, %2 the most it takes.
    return QCoreApplication::translate("BoxStock",
                                       "«%1» — не число таблеток на приём. Введите целое число "
                                       "от 1 до %2; Esc — оставить как было.")
        .arg(text)
        .arg(MAX_DOSE);
}
