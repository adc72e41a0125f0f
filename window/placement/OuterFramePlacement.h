#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>
#include <memory>
#include <optional>

#include "WindowFrame.h"

class QWidget;

namespace ravelkit {

// Gives a window an outer size, border and caption included, centred on the primary
// screen. The frame is the window system's (see WindowFrame): Windows knows it before the
// window shows, an X11 window manager is asked for it before the window is mapped, and a
// Wayland decoration is known once Qt has shown the window, before its first frame is
// drawn; so the window's first frame has its outer size. A window manager may still
// change the frame later (or tell it only once it has taken the window, when it does not
// answer the question): the placement is then made again, from the frame as it then is;
// the outer size stays, and the client area is what the frame leaves of it. A window
// without a frame (a bare X server, the offscreen platform) gets the whole size as its
// client area. Moving the window by hand changes no frame and is left alone.
class OuterFramePlacement final : public QObject {
    Q_OBJECT

public:
    OuterFramePlacement(QWidget& window, QSize outerSize);
    ~OuterFramePlacement() override;
    Q_DISABLE_COPY_MOVE(OuterFramePlacement)

    // Places the window with the frame it has now, and from now on whenever its frame
    // changes. Call it once the window exists on the platform (from its show event).
    void Start();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Looks at the frame once the events at hand have been handled, so that the
    // platform has taken in what they said about it.
    void CheckFrameSoon();
    void PlaceIfFrameChanged();
    QMargins Frame() const;

    QWidget& m_window;
    QSize m_outerSize;
    // The frame the window was last placed with; none before the first placement.
    std::optional<QMargins> m_placedWith;
    bool m_checkPending = false;
    std::unique_ptr<WindowFrame::Watch> m_frameNotices;
};

}  // namespace ravelkit
