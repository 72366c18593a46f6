#pragma once

// Undo and redo of the schedule, one history for both windows. It keeps
// the schedule as it stood after each finished edit: a step is the state
// before and after, so undo never loses the state it returns from.

#include "box_stock.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <vector>

class ScheduleHistory : public QObject
{
    Q_OBJECT

public:
    // At least this many steps can be undone.
    static constexpr int MAX_STEPS = 100;

    explicit ScheduleHistory(QObject *parent);

    // The schedule as it stands is the start: nothing to undo, and it is
    // what settings.cfg holds.
    void reset();
    // An edit has finished: a step named `name` (or, when empty, after
    // what changed) if the schedule differs from the last step's. True
    // when a step was made.
    bool record(const QString &name = QString());
    // Undo and redo the last step; false when there is none. An edit not
    // yet recorded is recorded first, so undo takes it back.
    bool undo();
    bool redo();

    QString undo_name() const;
    QString redo_name() const;
    bool can_undo() const { return position > 0; }
    bool can_redo() const { return position < int(steps.size()); }

    // A save counted boxes afresh: every step that holds a box's count
    // `before` holds `after` from now on, so undo never brings back a
    // count that the doses since have used up.
    void replace_stock(const QVector<BoxStock> &before, const QVector<BoxStock> &after);

    // The schedule as it stands has been saved to settings.cfg.
    void mark_saved();
    // Whether the schedule is the one last saved, as far as the steps tell.
    bool is_saved() const { return position == saved_at; }

signals:
    // The steps or their names changed: the commands' texts follow.
    void steps_changed();
    // Undo or redo replaced the schedule: every window shows it afresh.
    void restored();

private:
    struct State
    {
        QVector<unsigned int> times;
        QVector<unsigned char> on, set;
        QVector<QString> names;
        QVector<BoxStock> stock;
    };
    struct Step
    {
        QString name;
        State before, after;
    };
    static State capture();
    static void apply(const State &state);
    static bool same(const State &a, const State &b);
    static QString describe(const State &before, const State &after);

    std::vector<Step> steps;
    // Steps 0..position-1 are done; the rest were undone and can be redone.
    int position = 0;
    // The position at which the schedule was saved; -1 once no position is.
    int saved_at = 0;
    State last;
};
