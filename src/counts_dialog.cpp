/*
 * Asks for two counts, boxes and calls per box, and can be accepted only while their product is
 * between 1 and MAX_SLOTS. Each change in either spin box runs check(), which rewrites the hint
 * and switches the save button; accept() runs it once more before closing. The result is read
 * through boxes() and calls(); nothing is written to the settings here.
 */
#include "counts_dialog.h"

#include "device_words.h"
#include "message_box.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

// 0 shows as a dash: nothing is filled in for the user, so that Enter
// cannot save counts that nobody chose.
static QSpinBox *count_box(QWidget *parent, const char *name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // One count may reach MAX_SLOTS by itself, since MAX_SLOTS × 1 still fits; check() judges the
    // product.
    box->setRange(0, MAX_SLOTS);
    box->setSpecialValueText(QStringLiteral("—"));
    box->setAlignment(Qt::AlignRight);
    return box;
}

CountsDialog::CountsDialog(QWidget *parent)
    : QDialog(parent)
    , box_count(count_box(this, "boxes"))
    , call_count(count_box(this, "calls"))
    , hint(new QLabel(this))
{
    setObjectName(QStringLiteral("CountsDialog"));
    setWindowTitle(tr("Ячейки и сигналы устройства — Vellomin"));
    auto *about = new QLabel(tr("В settings.cfg ещё нет числа ячеек и сигналов. "
                                "Укажите их такими, как у вашего устройства: сколько в нём ячеек "
                                "и сколько сигналов подаёт каждая ячейка."),
                             this);
    about->setWordWrap(true);
    auto *boxes_label = new QLabel(tr("&Ячеек:"), this);
    boxes_label->setBuddy(box_count);
    auto *calls_label = new QLabel(tr("&Сигналов в ячейке:"), this);
    calls_label->setBuddy(call_count);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(this);
    save = buttons->addButton(tr("Сохранить"), QDialogButtonBox::AcceptRole);
    save->setDefault(true);
    buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);

    auto *grid = new QGridLayout(this);
    grid->addWidget(about, 0, 0, 1, 2);
    grid->addWidget(boxes_label, 1, 0);
    grid->addWidget(box_count, 1, 1);
    grid->addWidget(calls_label, 2, 0);
    grid->addWidget(call_count, 2, 1);
    grid->addWidget(hint, 3, 0, 1, 2);
    grid->addWidget(buttons, 4, 0, 1, 2);
    setFont(msg_fnt);
    set_font_on_children(this, msg_fnt);
    // Measured in the label's font, so the fonts are set first.
    about->setMinimumWidth(about->fontMetrics().averageCharWidth() * 48);
    // Room for the longest hint from the start: the dialog does not grow.
    hint->setMinimumHeight(hint->fontMetrics().lineSpacing() * 2);

    connect(buttons, &QDialogButtonBox::accepted, this, &CountsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CountsDialog::reject);
    for (QSpinBox *count : {box_count, call_count})
        connect(count, qOverload<int>(&QSpinBox::valueChanged), this, &CountsDialog::check);
    // The spin boxes start at 0 without a valueChanged, so this call writes the first hint and
    // disables saving; `save` must exist by now.
    check();
    box_count->setFocus();
    box_count->selectAll();
}

int CountsDialog::boxes() const
{
    return box_count->value();
}

int CountsDialog::calls() const
{
    return call_count->value();
}

void CountsDialog::set_counts(int boxes, int calls)
{
    // setValue() clamps to 0..MAX_SLOTS and, if the value changes, runs check() through
    // valueChanged, so hint and button follow.
    box_count->setValue(boxes);
    call_count->setValue(calls);
    box_count->selectAll();
}

// tr() puts the product in for %n and picks the plural form by it, then arg() fills the rest: 5
// and 4 read as 5 × 4 = 20.
QString CountsDialog::too_many_text(int boxes, int calls)
{
    return tr("%1 × %2 = %n сигналов, а устройство хранит не больше %3. "
              "Уменьшите одно из чисел.",
              nullptr, boxes * calls)
        .arg(boxes)
        .arg(calls)
        .arg(MAX_SLOTS);
}

bool CountsDialog::check()
{
    const int total = boxes() * calls();
    bool fits = false;
    // Neither count can be negative, so a zero product means at least one is still unset: 3 × 0 =
    // 0.
    if (total == 0) {
        hint->setText(tr("Введите оба числа, каждое от 1 до %1.").arg(MAX_SLOTS));
    } else if (total > MAX_SLOTS) {
        hint->setText(too_many_text(boxes(), calls()));
    } else {
        hint->setText(tr("Всего сигналов: %1 (можно до %2).").arg(total).arg(MAX_SLOTS));
        fits = true;
    }
    hint->setStyleSheet(fits ? QString() : QStringLiteral("color: #8b1a1a;"));
    // A screen reader stays on the count being typed and would not read the
    // line below it: the reason is the counts' description too.
    for (QSpinBox *count : {box_count, call_count})
        count->setAccessibleDescription(hint->text());
    save->setEnabled(fits);
    return fits;
}

// With counts that do not fit, the dialog stays open and the hint says why.
void CountsDialog::accept()
{
    if (check())
        QDialog::accept();
}
