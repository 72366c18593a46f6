#include "window_position.h"

#include <QtGlobal>

#include <limits>

namespace {

// The title bar that the window manager adds above the contents, and the
// piece of it that a mouse can still get hold of.
constexpr qint64 title_height = 24;
constexpr qint64 grip_width = 40;
constexpr qint64 grip_height = title_height / 2;

// A rectangle in 64 bits: a stored position may sit near the end of int's
// range, where its right edge would overflow.
struct Box
{
    qint64 left, top, right, bottom; // right and bottom exclusive
};

Box box(const QRect &r)
{
    return {r.left(), r.top(), qint64(r.left()) + r.width(), qint64(r.top()) + r.height()};
}

qint64 overlap(qint64 a0, qint64 a1, qint64 b0, qint64 b1)
{
    return qMax<qint64>(0, qMin(a1, b1) - qMax(a0, b0));
}

// How far apart two boxes are along one axis; 0 where they overlap.
qint64 gap(qint64 a0, qint64 a1, qint64 b0, qint64 b1)
{
    return qMax<qint64>(0, qMax(b0 - a1, a0 - b1));
}

// The start of a span `length` long, moved as little as possible into
// [lo, hi); at `lo` if it is longer than that.
qint64 fit(qint64 start, qint64 length, qint64 lo, qint64 hi)
{
    return qMax(lo, qMin(start, hi - length));
}

} // namespace

QPoint window_position(QPoint wanted, QSize size, const QVector<QRect> &screens)
{
    const qint64 width = size.width();
    const Box title {wanted.x(), wanted.y(), qint64(wanted.x()) + width,
                     qint64(wanted.y()) + title_height};
    Box nearest {};
    qint64 nearest_gap = std::numeric_limits<qint64>::max();
    for (const QRect &screen : screens) {
        const Box area = box(screen);
        if (overlap(title.left, title.right, area.left, area.right) >= qMin(grip_width, width)
            && overlap(title.top, title.bottom, area.top, area.bottom) >= grip_height)
            return wanted;
        const qint64 distance = gap(title.left, title.right, area.left, area.right)
            + gap(title.top, title.bottom, area.top, area.bottom);
        if (distance < nearest_gap) {
            nearest_gap = distance;
            nearest = area;
        }
    }
    if (screens.isEmpty())
        return wanted;
    const qint64 x = fit(title.left, width, nearest.left, nearest.right);
    const qint64 y = fit(title.top, title_height + size.height(), nearest.top, nearest.bottom);
    return QPoint(int(x), int(y));
}
