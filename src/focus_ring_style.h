#pragma once

#include <QProxyStyle>

// The platform's style with a focus ring the eye finds on buttons and tick
// boxes: 2 px in the highlight colour, where the toolkit's own styles draw
// a thin frame or a tint much like hover. A tick box without a caption sits
// in the middle of its field, so that its ring fits round it. A style sheet
// may draw its own ring and switch this one off with "outline: none".
class FocusRingStyle : public QProxyStyle
{
public:
    // Wraps a new instance of the style named `key` (the application's).
    explicit FocusRingStyle(const QString &key);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget) const override;

private:
    // The base style's own focus frame is left out while it draws a button
    // that gets the ring.
    mutable bool drawing_button = false;
};
