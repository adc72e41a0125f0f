#pragma once

#include <QMargins>

class QWidget;

namespace ravelkit {

// The frame and caption around a top-level window's client area, as the window system
// sizes the window: what lies between the outer size the window is given and the area
// its controls fill.
//
// On Windows that is what AdjustWindowRectEx gives for the window's styles, the frame
// Windows itself puts around the client area. Qt's frame margins there leave out the
// resize border that Windows 10 draws invisibly; where no such border exists (Wine, a
// window without a sizing frame) they come out narrower than the real frame, and a
// window sized and placed by them ends up larger and further left than asked.
// Elsewhere it is the frame Qt knows (none before a window manager has framed the window).
QMargins WindowFrame(const QWidget& window);

}  // namespace ravelkit
