#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>

class QScreen;
class QWidget;

// What the window system does around a top-level window: the frame and caption it puts
// around the client area, and how a window is placed by its outer corner. Placing by the
// frame is the same everywhere (WindowFrame.cpp); what each window system does its own way
// lies in one source file per window system (WindowFrameX11.cpp, WindowFrameWindows.cpp,
// WindowFrameOther.cpp), which the build picks for the target.
namespace ravelkit::WindowFrame {

// The frame and caption around the window's client area, as the window system sizes the
// window: what lies between the outer size the window is given and the area its
// controls fill; none while the window system has not said.
//
// On Windows that is what AdjustWindowRectEx gives for the window's styles, the frame
// Windows itself puts around the client area. Qt's frame margins there leave out the
// resize border that Windows 10 draws invisibly; where no such border exists (Wine, a
// window without a sizing frame) they come out narrower than the real frame, and a
// window sized and placed by them ends up larger and further left than asked.
// On X11 it is the frame the window manager announces (_NET_FRAME_EXTENTS), read from the
// window itself; on Wayland the decoration Qt draws once the window is shown; elsewhere
// the frame Qt knows.
QMargins Current(const QWidget& window);

// Before the window is first shown: asks the window system for the frame it will put
// around the window, so that Current gives it before the first frame is drawn. On X11 a
// window manager that offers it (_NET_REQUEST_FRAME_EXTENTS) is asked and waited for, a
// bounded time; elsewhere the frame is known already (Windows) or only once the window is
// shown (Wayland), and nothing is done.
void AskBeforeShow(const QWidget& window);

// Gives the window the client size and puts its outer frame, the client size grown by
// `frame`, centred on the screen.
void PlaceCentred(QWidget& window, const QScreen& screen, QMargins frame, QSize clientSize);

// Moves a window that has its size so that its client area lies at `clientArea`.
void PutClientArea(QWidget& window, QRect clientArea);

// Watches for frame changes that the window system makes without any Qt event, for as
// long as it lives: an X11 window manager sets _NET_FRAME_EXTENTS without moving or
// resizing the window.
class Watch {
public:
    virtual ~Watch() = default;
};

// Calls onChange after such a change; none where every change comes with a Qt event.
std::unique_ptr<Watch> WatchChanges(const QWidget& window, std::function<void()> onChange);

}  // namespace ravelkit::WindowFrame
