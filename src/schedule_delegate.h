#pragma once

// Typing into the schedule table: a line editor per cell that ends only
// on an entry the window takes, and Tab that moves on from cell to cell.

#include "schedule_model.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QLineEdit;

class ScheduleDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ScheduleDelegate(QObject *parent);

    // Why `text` cannot go into the cell at `index`; empty when it can.
    std::function<QString(const QModelIndex &index, const QString &text)> refusal;
    // Tells the user why an entry was refused.
    std::function<void(const QString &why)> refused;
    // Moves to the next (1) or previous (-1) cell after Tab or Shift+Tab.
    std::function<void(int direction)> step;

    // Ends an open edit as Enter does; false, the editor left open, when
    // its text is refused.
    bool finish_edit();
    // Closes an open edit without storing it.
    void drop_edit();
    // What a screen reader says of the open editor besides its name.
    void describe_edit(const QString &text);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Measures every text afresh from now on, as after a change of style.
    void forget_sizes();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    bool try_finish(QLineEdit *editor);

    mutable QPointer<QLineEdit> open_editor;
    mutable QPersistentModelIndex open_index;
    // By text and fonts, what sizeHint() measured.
    mutable QHash<QString, QSize> measured;
};
