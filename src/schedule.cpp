#include "schedule.h"

#include "alarm_time.h"
#include "clock.h"
#include "settings_keys.h"
#include "settings_read.h"
#include "widget_state.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMap>

Schedule current_schedule()
{
    Schedule s;
    s.boxes = NUM_BOX;
    s.calls = NUM_BOX_CALL;
    s.names = drug_name;
    for (int i = 0; i < NUM_CALLS; ++i) {
        s.times << u_time[i];
        s.on << (is_used[i] != 0);
        s.set << (time_set.value(i) != 0);
    }
    s.written = device_written;
    s.stock = box_stock;
    s.stock_calls = saved_calls;
    return s;
}

bool schedule_from_settings(QSettings &settings, Schedule &s, QString &error)
{
    const QSettings::Status read_status = settings_status(settings);
    if (read_status == QSettings::AccessError) {
        error = QCoreApplication::translate("Schedule", "файл не удаётся прочитать");
        return false;
    }
    if (read_status == QSettings::FormatError) {
        error = QCoreApplication::translate("Schedule", "часть файла не удаётся прочитать (%1)")
                    .arg(fault_text(settings_fault(settings)));
        return false;
    }
    if (read_counts(settings, s.boxes, s.calls, &error) != Counts::Fit)
        return false;
    s.names.clear();
    for (int b = 0; b < s.boxes; ++b)
        s.names << stored_name(settings, b);
    s.times.fill(0, s.boxes * s.calls);
    s.on.fill(false, s.boxes * s.calls);
    s.set.fill(false, s.boxes * s.calls);
    for (int i = 0; i < s.boxes * s.calls; ++i) {
        bool on = false;
        s.set[i] = stored_slot(settings, i, s.times[i], on);
        s.on[i] = on;
    }
    QVector<quint32> words;
    int offset = 0;
    if (!stored_device_record(settings, s.boxes * s.calls, s.written, words, offset))
        s.written = 0;
    s.stock.clear();
    s.stock_calls.clear();
    const QDateTime now = current_time();
    for (int b = 0; b < s.boxes; ++b) {
        s.stock << stored_stock(settings, b, now);
        s.stock_calls << calls_on(s.calls, s.times, s.on, s.set, b);
    }
    return true;
}

QString time_text(quint32 time)
{
    return QDateTime::fromSecsSinceEpoch(time, Qt::LocalTime).toString(QStringLiteral("HH:mm"));
}

QString time_or_unset(bool has_time, quint32 time)
{
    //: A call with no time of day given yet.
    return has_time ? time_text(time) : QCoreApplication::translate("Schedule", "не задано");
}

QString switch_text(bool on)
{
    if (on)
        //: A call switched on.
        return QCoreApplication::translate("Schedule", "вкл.");
    //: A call switched off.
    return QCoreApplication::translate("Schedule", "выкл.");
}

QString slot_time_text(const Schedule &s, int slot)
{
    return time_or_unset(s.has_time(slot), s.times[slot]);
}

QString slot_switch_text(const Schedule &s, int slot)
{
    return switch_text(s.on[slot]);
}

// "1", "1 и 3", "1, 2 и 3", counted from 1.
static QString number_list(const QVector<int> &numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n + 1);
    const QString last = parts.takeLast();
    if (parts.isEmpty())
        return last;
    //: The end of a list of call numbers: %1 is all but the last ("1, 2"), %2 the last ("3").
    return QCoreApplication::translate("Schedule", "%1 и %2")
        .arg(parts.join(QStringLiteral(", ")), last);
}

QStringList call_warnings(const Schedule &s, int box, const std::function<QString(int)> &time_of)
{
    QStringList out;
    const QString b = QString::number(box + 1);
    // Calls of this box that ring at one time of day, in call order.
    QMap<QString, QVector<int>> at_time;
    for (int c = 0; c < s.calls; ++c) {
        const int i = s.slot(box, c);
        if (!s.on[i])
            continue;
        if (!s.has_time(i))
            out << QCoreApplication::translate(
                       "Schedule", "Ячейка %1, сигнал %2: сигнал включён, но время не задано.")
                       .arg(b)
                       .arg(c + 1);
        else
            at_time[time_of ? time_of(i) : time_text(s.times[i])] << c;
    }
    for (auto it = at_time.cbegin(); it != at_time.cend(); ++it) {
        if (it.value().size() > 1)
            //: %2 is a list of two or more call numbers ("1, 2 и 3"), %3 a time of day.
            out << QCoreApplication::translate(
                       "Schedule", "Ячейка %1, сигналы %2: включены на одно и то же время %3.")
                       .arg(b, number_list(it.value()), it.key());
    }
    return out;
}

QStringList name_warnings(const Schedule &s, int box)
{
    QStringList out;
    const QString b = QString::number(box + 1);
    QVector<int> enabled;
    for (int c = 0; c < s.calls; ++c) {
        if (s.on[s.slot(box, c)])
            enabled << c;
    }
    const QString name = s.names.value(box).trimmed();
    if (!enabled.isEmpty() && name.isEmpty()) {
        // One call or a list of them, not a plural of their count: in
        // Russian the form for 21 is the singular's.
        const char *text = QT_TRANSLATE_NOOP(
            "Schedule", "Ячейка %1: включён сигнал %2, но название лекарства не указано.");
        if (enabled.size() > 1)
            //: %2 is a list of two or more call numbers ("1, 2 и 3").
            text = QT_TRANSLATE_NOOP(
                "Schedule", "Ячейка %1: включены сигналы %2, но название лекарства не указано.");
        out << QCoreApplication::translate("Schedule", text).arg(b, number_list(enabled));
    }
    if (enabled.isEmpty() && !name.isEmpty())
        //: %2 is the box's medicine name.
        out << QCoreApplication::translate("Schedule",
                                           "Ячейка %1 («%2»): ни один сигнал не включён.")
                   .arg(b, name);
    return out;
}

QStringList schedule_warnings(const Schedule &s)
{
    QStringList out;
    for (int b = 0; b < s.boxes; ++b)
        out << call_warnings(s, b) << name_warnings(s, b);
    return out;
}

// Named as a box, or its number would read as a count of doses.
static QString printed_box(const Schedule &s, int b)
{
    const QString name = s.names.value(b);
    const QString number = QString::number(b + 1);
    return name.trimmed().isEmpty()
        //: One box in the printed day's list, %1 its number.
        ? QCoreApplication::translate("Schedule", "ячейка %1").arg(number)
        //: One box in the printed day's list: %1 its number, %2 its medicine.
        : QCoreApplication::translate("Schedule", "ячейка %1: %2").arg(number, name);
}

// "HH:mm" sorts as the time of day it names.
QVector<DoseTime> schedule_day(const Schedule &s)
{
    QMap<QString, QStringList> boxes_at;
    for (int b = 0; b < s.boxes; ++b) {
        const QString box = printed_box(s, b);
        for (int c = 0; c < s.calls; ++c) {
            const int i = s.slot(b, c);
            if (!s.on[i] || !s.has_time(i))
                continue;
            QStringList &due = boxes_at[time_text(s.times[i])];
            if (due.isEmpty() || due.last() != box)
                due << box;
        }
    }
    QVector<DoseTime> day;
    for (auto it = boxes_at.cbegin(); it != boxes_at.cend(); ++it)
        day.append({it.key(), it.value()});
    return day;
}

QStringList stock_lines(const Schedule &s, const QDateTime &now)
{
    QStringList out;
    for (int b = 0; b < s.boxes && b < s.stock.size(); ++b) {
        const StockTexts texts = stock_texts(s.stock[b], s.stock_calls.value(b), now);
        if (texts.left.isEmpty())
            continue;
        out << (texts.lasting
                    //: A box's stock in the printout: %1 "ячейка 1: Аспирин", %2 the pills
                    //: left, %3 the date and time of the last whole dose.
                    ? QCoreApplication::translate("Schedule", "%1 — осталось %2, хватит до %3")
                    //: A box's stock in the printout: %1 "ячейка 1: Аспирин", %2 the pills
                    //: left, %3 "не расходуется" or "закончились 31.12.2026".
                    : QCoreApplication::translate("Schedule", "%1 — осталось %2, %3"))
                   .arg(printed_box(s, b), texts.left, texts.until);
    }
    return out;
}

// A spreadsheet takes a cell that starts with = + - @ (or a tab or CR
// before one) for a formula; an apostrophe first makes it plain text.
static QString csv_field(const QString &value)
{
    static const QString formula = QStringLiteral("=+-@\t\r");
    const QString text
        = !value.isEmpty() && formula.contains(value[0]) ? QLatin1Char('\'') + value : value;
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = text != text.trimmed();
    for (const QChar c : text)
        quote = quote || special.contains(c);
    if (!quote)
        return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QByteArray schedule_csv(const Schedule &s)
{
    // In the order of the columns of the rows below.
    static const char *const headings[] = {
        QT_TRANSLATE_NOOP("Schedule", "Ячейка"),
        QT_TRANSLATE_NOOP("Schedule", "Название лекарства"),
        QT_TRANSLATE_NOOP("Schedule", "Сигнал"),
        QT_TRANSLATE_NOOP("Schedule", "Время"),
        //: The heading of the column that says whether a call is on or off.
        QT_TRANSLATE_NOOP("Schedule", "Состояние"),
        //: The heading of the column of a box's pills left.
        QT_TRANSLATE_NOOP("Schedule", "Осталось"),
        //: The heading of the column of until when a box's pills last.
        QT_TRANSLATE_NOOP("Schedule", "Хватит до"),
    };
    QStringList header;
    for (const char *heading : headings)
        header << csv_field(QCoreApplication::translate("Schedule", heading));
    QString out = QChar(0xFEFF) + header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    const QDateTime now = current_time();
    for (int b = 0; b < s.boxes; ++b) {
        const StockTexts stock = b < s.stock.size()
            ? stock_texts(s.stock[b], s.stock_calls.value(b), now)
            : StockTexts();
        for (int c = 0; c < s.calls; ++c) {
            const int i = s.slot(b, c);
            const QStringList row
                = {QString::number(b + 1), csv_field(s.names.value(b)),
                   QString::number(c + 1), s.has_time(i) ? time_text(s.times[i]) : QString(),
                   slot_switch_text(s, i), stock.left,
                   csv_field(stock.until)};
            out += row.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        }
    }
    return out.toUtf8();
}

// Alarms ring every day, so a word whose moment has passed stands for its
// next occurrence; the window sends exactly that after moving passed times.
static quint32 next_word(quint32 word, quint32 now)
{
    return word ? first_at_or_after(word, now) : 0;
}

static QString word_text(quint32 word, bool with_date)
{
    if (!word)
        return QCoreApplication::translate("Schedule", "выкл.");
    const QDateTime at = QDateTime::fromSecsSinceEpoch(word, Qt::LocalTime);
    return at.toString(with_date ? QStringLiteral("dd.MM HH:mm") : QStringLiteral("HH:mm"));
}

QStringList schedule_differences(const Schedule &s, const QVector<quint32> &words, quint32 now)
{
    QStringList out;
    for (int i = 0; i < s.times.size() && i < words.size(); ++i) {
        const quint32 window = next_word(s.on[i] ? s.times[i] : 0, now);
        const quint32 device = next_word(words[i], now);
        if (window == device)
            continue;
        // Same time of day on another day: the dates tell them apart.
        const bool dated = window && device && time_text(window) == time_text(device);
        //: %3 and %4 are each a time, or a date and a time, or "выкл.".
        out << QCoreApplication::translate("Schedule",
                                           "Ячейка %1, сигнал %2: в окне %3, в устройстве %4")
                   .arg(i / s.calls + 1)
                   .arg(i % s.calls + 1)
                   .arg(word_text(window, dated), word_text(device, dated));
    }
    return out;
}
