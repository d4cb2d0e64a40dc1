#include "placement.h"

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// How much of inSight rect hides, in square pixels.
qint64 Hidden(const QRect& rect, const QList<QRect>& inSight) {
    qint64 hidden = 0;
    for (const QRect& part : inSight) {
        const QRect common = rect.intersected(part);
        hidden += qint64(common.width()) * common.height();
    }
    return hidden;
}

bool MeetsAny(const QRect& rect, const QList<QRect>& inSight) {
    return std::any_of(inSight.begin(), inSight.end(), [&rect](const QRect& part) { return rect.intersects(part); });
}

// The edges that bound the clear parts of [low, high): the ends and every side of inSight.
QList<int> Edges(int low, int high, const QList<QRect>& inSight, bool across) {
    QList<int> edges{low, high};
    for (const QRect& part : inSight) {
        edges << std::clamp(across ? part.left() : part.top(), low, high)
              << std::clamp(across ? part.right() + 1 : part.bottom() + 1, low, high);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// Of the parts of area that meet nothing of inSight and hold smallest, the one where a viewer
// of normal size shows the most of itself. Every largest clear part has its sides on the edges
// of area or of inSight, so those are all the candidates there are; inSight is a handful of
// rectangles, so trying each is cheap.
std::optional<QRect> LargestClearPart(const QRect& area, const QList<QRect>& inSight, QSize normal, QSize smallest) {
    const QList<int> xs = Edges(area.left(), area.right() + 1, inSight, true);
    const QList<int> ys = Edges(area.top(), area.bottom() + 1, inSight, false);
    std::optional<QRect> best;
    qint64 bestShown = 0;
    for (qsizetype left = 0; left < xs.size(); ++left) {
        for (qsizetype right = left + 1; right < xs.size(); ++right) {
            for (qsizetype top = 0; top < ys.size(); ++top) {
                for (qsizetype bottom = top + 1; bottom < ys.size(); ++bottom) {
                    const QRect part(QPoint(xs[left], ys[top]), QPoint(xs[right] - 1, ys[bottom] - 1));
                    if (part.width() < smallest.width() || part.height() < smallest.height()) continue;
                    if (MeetsAny(part, inSight)) continue;
                    const QSize shown = normal.boundedTo(part.size());
                    const qint64 shownArea = qint64(shown.width()) * shown.height();
                    if (shownArea > bestShown) {
                        best = part;
                        bestShown = shownArea;
                    }
                }
            }
        }
    }
    return best;
}

// A rectangle of the given size inside area where it hides the least of inSight: against a
// side of area or of a part of inSight.
QRect LeastHiding(const QRect& area, const QList<QRect>& inSight, QSize size) {
    QList<int> xs{area.left(), area.right() - size.width() + 1};
    QList<int> ys{area.top(), area.bottom() - size.height() + 1};
    for (const QRect& part : inSight) {
        xs << part.left() - size.width() << part.right() + 1;
        ys << part.top() - size.height() << part.bottom() + 1;
    }
    QRect best = KeptInside(QRect(area.topLeft(), size), area);
    qint64 bestHidden = Hidden(best, inSight);
    for (int x : xs) {
        for (int y : ys) {
            const QRect candidate = KeptInside(QRect(QPoint(x, y), size), area);
            const qint64 hidden = Hidden(candidate, inSight);
            if (hidden < bestHidden) {
                best = candidate;
                bestHidden = hidden;
            }
        }
    }
    return best;
}

}  // namespace

QRect KeptInside(QRect rect, const QRect& area) {
    rect.setSize(rect.size().boundedTo(area.size()));
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - rect.height() + 1));
    return rect;
}

QRect PlaceBeside(const QRect& area, const QRect& window, const QList<QRect>& inSight, QSize normal, QSize smallest) {
    const int height = std::min(normal.height(), area.height());
    const int roomRight = area.right() - window.right();
    const int roomLeft = window.left() - area.left();
    if (roomRight >= smallest.width()) {
        const int width = std::min(normal.width(), roomRight);
        return KeptInside(QRect(window.right() + 1, window.top(), width, height), area);
    }
    if (roomLeft >= smallest.width()) {
        const int width = std::min(normal.width(), roomLeft);
        return KeptInside(QRect(window.left() - width, window.top(), width, height), area);
    }
    if (const std::optional<QRect> part = LargestClearPart(area, inSight, normal, smallest)) {
        return QRect(part->topLeft(), normal.boundedTo(part->size()));
    }
    return LeastHiding(area, inSight, smallest.boundedTo(area.size()));
}

}  // namespace platform
