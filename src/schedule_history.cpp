#include "schedule_history.h"

#include "schedule.h"
#include "widget_state.h"

ScheduleHistory::ScheduleHistory(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("schedule_history"));
}

ScheduleHistory::State ScheduleHistory::capture()
{
    // The clock's entry after the slots is not the user's.
    return {u_time.mid(0, NUM_CALLS), is_used.mid(0, NUM_CALLS), time_set.mid(0, NUM_CALLS),
            drug_name, box_stock};
}

void ScheduleHistory::apply(const State &state)
{
    if (state.times.size() != NUM_CALLS || state.names.size() != drug_name.size()
        || state.stock.size() != box_stock.size())
        return;
    std::copy(state.times.cbegin(), state.times.cend(), u_time.begin());
    std::copy(state.on.cbegin(), state.on.cend(), is_used.begin());
    std::copy(state.set.cbegin(), state.set.cend(), time_set.begin());
    drug_name = state.names;
    box_stock = state.stock;
}

// The program moves a passed alarm to its next day and gives a call
// without a time whatever minute it shows: neither is an edit. A time is
// compared by its time of day, and only where the numbers differ, since
// each time of day asks the system's time zone.
static bool same_times(const QVector<unsigned int> &a, const QVector<unsigned int> &b,
                       const QVector<unsigned char> &set)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (set[i] && a[i] != b[i] && time_text(a[i]) != time_text(b[i]))
            return false;
    }
    return true;
}

bool ScheduleHistory::same(const State &a, const State &b)
{
    return a.names == b.names && a.stock == b.stock && a.on == b.on && a.set == b.set
        && same_times(a.times, b.times, a.set);
}

QString ScheduleHistory::describe(const State &before, const State &after)
{
    if (before.names != after.names)
        //: An undo step: a medicine name typed.
        return tr("ввод названия");
    for (int b = 0; b < before.stock.size() && b < after.stock.size(); ++b) {
        const BoxStock &was = before.stock[b], &is = after.stock[b];
        if (was.count.dose != is.count.dose && was.kept == is.kept)
            //: An undo step: a box's pills per call typed.
            return tr("ввод таблеток на приём");
        if (was != is)
            //: An undo step: a box's pills left typed.
            return tr("ввод запаса");
    }
    if (before.set != after.set || !same_times(before.times, after.times, before.set))
        //: An undo step: a time of day typed.
        return tr("ввод времени");
    //: An undo step: a call switched on or off.
    return tr("вкл./выкл.");
}

void ScheduleHistory::reset()
{
    steps.clear();
    position = 0;
    saved_at = 0;
    last = capture();
    emit steps_changed();
}

bool ScheduleHistory::record(const QString &name)
{
    State now = capture();
    if (same(last, now))
        return false;
    // A new step after undo drops the steps that were undone.
    steps.erase(steps.begin() + position, steps.end());
    if (saved_at > position)
        saved_at = -1;
    steps.push_back({name.isEmpty() ? describe(last, now) : name, last, now});
    last = std::move(now);
    ++position;
    if (int(steps.size()) > MAX_STEPS) {
        steps.erase(steps.begin());
        --position;
        saved_at = saved_at > 0 ? saved_at - 1 : -1;
    }
    emit steps_changed();
    return true;
}

bool ScheduleHistory::undo()
{
    record();
    if (!can_undo())
        return false;
    --position;
    last = steps[position].before;
    apply(last);
    emit restored();
    emit steps_changed();
    return true;
}

bool ScheduleHistory::redo()
{
    // An edit made since the undo would be lost under the redone step;
    // it is a step of its own, and there is nothing to redo after it.
    record();
    if (!can_redo())
        return false;
    last = steps[position].after;
    ++position;
    apply(last);
    emit restored();
    emit steps_changed();
    return true;
}

QString ScheduleHistory::undo_name() const
{
    return can_undo() ? steps[position - 1].name : QString();
}

QString ScheduleHistory::redo_name() const
{
    return can_redo() ? steps[position].name : QString();
}

void ScheduleHistory::mark_saved()
{
    record();
    saved_at = position;
    emit steps_changed();
}

void ScheduleHistory::replace_stock(const QVector<BoxStock> &before, const QVector<BoxStock> &after)
{
    const auto replace = [&](State &state) {
        if (state.stock.size() != before.size() || before.size() != after.size())
            return;
        QVector<BoxStock> replaced;
        replaced.reserve(before.size());
        for (int b = 0; b < before.size(); ++b)
            replaced << (state.stock.at(b) == before.at(b) ? after.at(b) : state.stock.at(b));
        state.stock = replaced;
    };
    for (Step &step : steps) {
        replace(step.before);
        replace(step.after);
    }
    replace(last);
}
