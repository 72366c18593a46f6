#include "input_guards.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimeEdit>

namespace {

class WheelGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || static_cast<QWidget *>(watched)->hasFocus())
            return false;
        // Taken here, so that nothing behind the field scrolls instead.
        event->accept();
        return true;
    }
};

class HoursFirst : public QObject
{
public:
    explicit HoursFirst(QTimeEdit *edit)
        : QObject(edit)
        , edit(edit)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched == edit) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::BacktabFocusReason) {
                // The editor itself would start at its last section, where
                // "0800" typed as a time becomes 07:08.
                QFocusEvent as_tab(QEvent::FocusIn, Qt::TabFocusReason);
                QCoreApplication::sendEvent(edit, &as_tab);
                return true;
            }
            focus_by_click = reason == Qt::MouseFocusReason;
        } else if (event->type() == QEvent::MouseButtonRelease && focus_by_click) {
            // Only now has the click put the cursor where it landed.
            focus_by_click = false;
            if (edit->currentSection() != QDateTimeEdit::MinuteSection)
                edit->setSelectedSection(QDateTimeEdit::HourSection);
        }
        return false;
    }

private:
    QTimeEdit *edit;
    bool focus_by_click = false;
};

} // namespace

void wheel_only_when_focused(QWidget *field)
{
    // Qt's default for these fields is WheelFocus.
    field->setFocusPolicy(Qt::StrongFocus);
    field->installEventFilter(new WheelGuard(field));
}

void hours_first(QTimeEdit *edit)
{
    auto *filter = new HoursFirst(edit);
    edit->installEventFilter(filter);
    // A click into the text reaches the editor's line edit, not the editor.
    if (auto *text = edit->findChild<QLineEdit *>())
        text->installEventFilter(filter);
}
