#include "ui/window_placement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace fotoschlank {

namespace {

// One axis: the design extent where it fits, else the larger of the smallest
// and the room; then the design start where the end stays inside, else as
// far towards the start as needed, never before the room's start.
struct Span {
    int start;
    int length;
};

Span placeSpan(Span design, int smallest, Span room)
{
    const int length = std::min(design.length, std::max(smallest, room.length));
    const int roomEnd = room.start + room.length;
    int start = design.start;
    if (start + length > roomEnd)
        start = roomEnd - length;
    start = std::max(start, room.start);
    return {start, length};
}

}  // namespace

QRect placeWithin(const QRect& design, const QSize& smallest, const QRect& available)
{
    const Span x = placeSpan({design.x(), design.width()}, smallest.width(), {available.x(), available.width()});
    const Span y = placeSpan({design.y(), design.height()}, smallest.height(), {available.y(), available.height()});
    return {x.start, y.start, x.length, y.length};
}

void placeOnScreen(QWidget& window, QPoint designPos, QSize designClient, QSize frameExtra)
{
    const QScreen* screen = QGuiApplication::screenAt(designPos);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        window.resize(designClient);
        window.move(designPos);
        return;
    }
    const QRect outer = placeWithin(QRect(designPos, designClient + frameExtra), window.minimumSize() + frameExtra,
                                    screen->availableGeometry());
    window.resize(outer.size() - frameExtra);
    window.move(outer.topLeft());
}

}  // namespace fotoschlank
