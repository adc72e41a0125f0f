// Placing a window by its frame, as every window system does it; what differs between
// them lies in WindowFrame<Platform>.cpp.
#include "WindowFrame.h"

#include <QScreen>
#include <QWidget>

#include "Centring.h"

namespace ravelkit::WindowFrame {

void PlaceCentred(QWidget& window, const QScreen& screen, QMargins frame, QSize clientSize) {
    const QRect area = screen.geometry();
    const QSize outerSize = clientSize.grownBy(frame);
    const WindowPlacement outer = CentreOnScreen(area.width(), area.height(), outerSize.width(), outerSize.height());
    window.setFixedSize(clientSize);
    PutClientArea(window,
                  QRect(area.topLeft() + QPoint(outer.left + frame.left(), outer.top + frame.top()), clientSize));
}

}  // namespace ravelkit::WindowFrame
