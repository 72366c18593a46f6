#include "day_dialog.h"

#include "message_box.h"
#include "time_entry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

static int minutes_of(const QTimeEdit *edit)
{
    return edit->time().hour() * 60 + edit->time().minute();
}

DayDialog::DayDialog(int box, int calls, const QFont &font, QWidget *parent)
    : QDialog(parent)
    , count(new QSpinBox(this))
    , first(new QTimeEdit(QTime(8, 0), this))
    , last(new QTimeEdit(QTime(20, 0), this))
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
    form->addRow(tr("Последний приём:"), last);
    form->addRow(problem);
    form->addRow(buttons);
    set_font_on_children(this, font);

    connect(fill, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(count, qOverload<int>(&QSpinBox::valueChanged), last,
            [this](int n) { last->setEnabled(n > 1); });
    last->setEnabled(count->value() > 1);
    count->setFocus();
}

// A day that cannot be spread keeps the dialog open and says why.
void DayDialog::done(int result)
{
    if (result == Accepted) {
        chosen = spread_minutes(minutes_of(first), minutes_of(last), count->value());
        if (chosen.empty()) {
            //: %1 is two or more doses a day, %2 the minutes that they need.
            problem->setText(tr("Последний приём должен быть позже первого, не меньше чем на "
                                "5 минут на каждый промежуток: для %1 раз — на %2 мин.")
                                 .arg(count->value())
                                 .arg(5 * (count->value() - 1)));
            problem->show();
            return;
        }
    }
    QDialog::done(result);
}
