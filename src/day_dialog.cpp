#include "day_dialog.h"

#include "message_box.h"
#include "time_entry.h"

#include <QAccessible>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>

static int minutes_of(const QTimeEdit *edit)
{
    return edit->time().hour() * 60 + edit->time().minute();
}

DayDialog::DayDialog(int box, int calls, const QFont &font, QWidget *parent)
    : QDialog(parent)
    , calls(calls)
    , count(new QSpinBox(this))
    , first(new QTimeEdit(QTime(8, 0), this))
    //: Chooses times spread evenly from the first dose to this one.
    , until(new QRadioButton(tr("Последний приём:"), this))
    , last(new QTimeEdit(QTime(20, 0), this))
    //: Chooses a dose every so many hours from the first; the hours follow.
    , every(new QRadioButton(tr("Каждые:"), this))
    , hours(new QSpinBox(this))
    , problem(new QLabel(this))
{
    setObjectName(QStringLiteral("DayDialog"));
    //: "N" stands as it is, as in the command that opens this dialog.
    setWindowTitle(tr("N раз в день — ячейка %1").arg(box + 1));
    count->setObjectName(QStringLiteral("count"));
    count->setRange(1, calls);
    count->setValue(calls);
    first->setObjectName(QStringLiteral("first"));
    last->setObjectName(QStringLiteral("last"));
    for (QTimeEdit *edit : {first, last})
        edit->setDisplayFormat(QStringLiteral("HH:mm"));
    until->setObjectName(QStringLiteral("until"));
    until->setChecked(true);
    every->setObjectName(QStringLiteral("every"));
    last->setAccessibleName(until->text());
    hours->setObjectName(QStringLiteral("hours"));
    hours->setRange(1, 23);
    // A whole day's calls fit at first: 3 calls, every 8 hours.
    hours->setValue(qBound(1, 24 / qMax(1, calls), 23));
    //: After the number of hours between two doses.
    hours->setSuffix(tr(" ч"));
    hours->setAccessibleName(every->text());
    problem->setObjectName(QStringLiteral("problem"));
    problem->setWordWrap(true);
    problem->setStyleSheet(QStringLiteral("color: #8b1a1a;"));
    problem->hide();

    auto *fill = new QPushButton(tr("Заполнить"), this);
    fill->setDefault(true);
    auto *cancel = new QPushButton(tr("Отмена"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(fill);
    buttons->addWidget(cancel);
    auto *form = new QFormLayout(this);
    form->addRow(tr("Сколько раз в день (1–%1):").arg(calls), count);
    form->addRow(tr("Первый приём:"), first);
    form->addRow(until, last);
    form->addRow(every, hours);
    form->addRow(problem);
    form->addRow(buttons);
    set_font_on_children(this, font);

    connect(fill, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(count, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
        enable_fields();
        value_changed(count);
    });
    connect(first, &QTimeEdit::timeChanged, this, [this] { value_changed(first); });
    connect(last, &QTimeEdit::timeChanged, this, [this] { value_changed(last); });
    connect(hours, qOverload<int>(&QSpinBox::valueChanged), this, [this] { value_changed(hours); });
    connect(until, &QRadioButton::toggled, this, [this] {
        enable_fields();
        value_changed(until);
    });
    enable_fields();
    count->setFocus();
}

// Only the way chosen takes its value, and one call takes neither.
void DayDialog::enable_fields()
{
    last->setEnabled(count->value() > 1 && until->isChecked());
    hours->setEnabled(count->value() > 1 && every->isChecked());
}

// A day that cannot be filled keeps the dialog open and says why.
void DayDialog::done(int result)
{
    if (result == Accepted) {
        const DayTimes day = until->isChecked()
            ? spread_day(minutes_of(first), minutes_of(last), count->value(), calls)
            : every_hours(minutes_of(first), hours->value(), count->value(), calls);
        if (day.refusal != DayRefusal::none) {
            refuse(day);
            return;
        }
        chosen = day.minutes;
    }
    QDialog::done(result);
}

// The reason, whole, under the fields, and told to a screen reader as the
// description of the field to change.
void DayDialog::refuse(const DayTimes &day)
{
    const int n = count->value();
    QString why;
    QWidget *field = count;
    switch (day.refusal) {
    case DayRefusal::too_many:
        //: %1 is the number of calls of the box.
        why = tr("Приёмов в день не может быть больше, чем сигналов в ячейке: %1.").arg(calls);
        problem_about = {count};
        break;
    case DayRefusal::same_time:
        //: %1 is two or more doses a day.
        why = tr("Первый и последний приём в одно время: для %1 раз в день нужно разное время.")
                  .arg(n);
        problem_about = {count, first, last, until};
        field = last;
        break;
    case DayRefusal::too_close:
        //: %1 is two or more doses a day, %2 the minutes that they need.
        why = tr("Последний приём должен быть позже первого, не меньше чем на "
                 "5 минут на каждый промежуток: для %1 раз — на %2 мин.")
                  .arg(n)
                  .arg(5 * (n - 1));
        problem_about = {count, first, last, until};
        field = last;
        break;
    case DayRefusal::past_a_day:
        //: %1 is the hours between two doses, %2 how many doses fit then.
        why = tr("С промежутком в %1 ч в сутки помещается не больше %2 раз: последний приём "
                 "должен быть меньше чем через 24 ч после первого.")
                  .arg(hours->value())
                  .arg(23 / hours->value() + 1);
        problem_about = {count, hours, until};
        field = hours;
        break;
    case DayRefusal::none:
    case DayRefusal::bad_value:
        why = tr("Эти значения не подходят: проверьте время и число приёмов.");
        problem_about = {count, first, last, hours, until};
        break;
    }
    if (problem_field)
        problem_field->setAccessibleDescription(QString());
    problem_field = field;
    field->setAccessibleDescription(why);
    problem->setText(why);
    problem->show();
    // A wrapped label asks no more height than its shortest lines would:
    // it is given the height of its text at the width it has.
    layout()->activate();
    problem->setMinimumHeight(problem->heightForWidth(problem->width()));
    QAccessibleEvent event(problem, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// A change to a value the reason was about answers it.
void DayDialog::value_changed(QWidget *field)
{
    if (problem->isHidden() || !problem_about.contains(field))
        return;
    problem->hide();
    problem->setMinimumHeight(0);
    if (problem_field)
        problem_field->setAccessibleDescription(QString());
    problem_field = nullptr;
    problem_about.clear();
}
