#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

// Where a window of `size` opens when the settings place it at `wanted`
// (its frame's top-left corner), given the available areas of the screens:
// at `wanted` when enough of its title bar shows on a screen to drag it by,
// otherwise at the nearest place wholly on the screen nearest to it.
QPoint window_position(QPoint wanted, QSize size, const QVector<QRect> &screens);
