#pragma once
// Where the help viewer goes on the screen: beside the window it helps with, never over the parts
// of that window that must stay in sight. Plain geometry, in the screen's logical pixels; the
// rectangles of windows (the viewer's, window) are their outer ones, frame and title bar
// included.

#include <QList>
#include <QRect>
#include <QSize>

namespace platform {

// The viewer's outer rectangle, inside area (the screen's available area):
// - beside window, on its right where the room there is at least smallest's width, else on
//   its left; as wide as the room up to normal's width, as tall as normal or area allow, its
//   top level with the window's where area lets it;
// - else over the window, in the largest part of area that meets none of inSight, at most
//   normal and at least smallest;
// - else, where no such part exists, at smallest (or area, if that is smaller), where it hides
//   the least of inSight.
QRect PlaceBeside(const QRect& area, const QRect& window, const QList<QRect>& inSight, QSize normal, QSize smallest);

// rect moved as little as needed to lie inside area, and first cut to area's size.
QRect KeptInside(QRect rect, const QRect& area);

}  // namespace platform
