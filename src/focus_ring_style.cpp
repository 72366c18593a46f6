#include "focus_ring_style.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPainter>
#include <QStyleOption>

constexpr int RING_WIDTH = 2;
// Between a tick box and its ring, so that the ring does not read as the
// box's own border.
constexpr int RING_GAP = 3;

// As the platforms do it: shown once the keyboard has moved the focus, not
// after every click.
static bool wants_ring(const QStyleOption *option)
{
    return (option->state & QStyle::State_HasFocus)
        && (option->state & QStyle::State_KeyboardFocusChange);
}

static void draw_ring(QPainter *painter, QRect around, const QWidget *widget,
                      const QPalette &palette)
{
    const qreal half = RING_WIDTH / 2.0;
    const QRectF ring
        = QRectF(around.intersected(widget->rect())).adjusted(half, half, -half, -half);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(palette.color(QPalette::Highlight), RING_WIDTH));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(ring, 3, 3);
    painter->restore();
}

static bool bare_tick_box(const QStyleOption *option, const QWidget *widget)
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    return button && qobject_cast<const QCheckBox *>(widget) && button->text.isEmpty()
        && button->icon.isNull();
}

FocusRingStyle::FocusRingStyle(const QString &key)
    : QProxyStyle(key)
{ }

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    if ((element != CE_PushButton && element != CE_CheckBox) || !widget) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    drawing_button = true;
    if (element == CE_CheckBox && bare_tick_box(option, widget)) {
        // The base style puts the box at the left of what it is given.
        QStyleOptionButton moved = *qstyleoption_cast<const QStyleOptionButton *>(option);
        moved.rect.setLeft(subElementRect(SE_CheckBoxIndicator, option, widget).left());
        QProxyStyle::drawControl(element, &moved, painter, widget);
    } else {
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    drawing_button = false;
    if (!wants_ring(option))
        return;
    // A button's ring is its edge, clear of the icon; a tick box's goes
    // round the box.
    const int out = RING_WIDTH + RING_GAP;
    const QRect around = element == CE_PushButton
        ? widget->rect()
        : proxy()
              ->subElementRect(SE_CheckBoxIndicator, option, widget)
              .adjusted(-out, -out, out, out);
    draw_ring(painter, around, widget, option->palette);
}

void FocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                   QPainter *painter, const QWidget *widget) const
{
    if (element != PE_FrameFocusRect || !qobject_cast<const QAbstractButton *>(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (drawing_button)
        return;
    // Asked for by a style sheet that draws the button itself.
    const int out = RING_WIDTH + 1;
    if (option->state & State_KeyboardFocusChange)
        draw_ring(painter, option->rect.adjusted(-out, -out, out, out), widget, option->palette);
}

QRect FocusRingStyle::subElementRect(SubElement element, const QStyleOption *option,
                                     const QWidget *widget) const
{
    const QRect base = QProxyStyle::subElementRect(element, option, widget);
    if ((element != SE_CheckBoxIndicator && element != SE_CheckBoxClickRect)
        || !bare_tick_box(option, widget))
        return base;
    const QRect box = QProxyStyle::subElementRect(SE_CheckBoxIndicator, option, widget);
    QRect centred = box;
    centred.moveLeft(option->rect.left() + (option->rect.width() - box.width()) / 2);
    if (element == SE_CheckBoxIndicator)
        return centred;
    // Clicks on the ring count too.
    const int out = RING_WIDTH + RING_GAP;
    return centred.adjusted(-out, -out, out, out).intersected(option->rect);
}
