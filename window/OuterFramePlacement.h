#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>
#include <memory>
#include <optional>

class QAbstractNativeEventFilter;
class QWidget;

namespace ravelkit {

// Gives a window an outer size, border and caption included, centred on the primary
// screen. The frame is the window manager's: on Windows it is known before the window
// shows, but an X11 window manager tells it (_NET_FRAME_EXTENTS) only once it has taken
// the window, after the first show, and may change it later. So the placement is made
// again, from the frame as it then is, each time the frame changes: the outer size
// stays, and the client area is what the frame leaves of it. A window without a frame
// (a bare X server, the offscreen platform) gets the whole size as its client area.
// Moving the window by hand changes no frame and is left alone.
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
    std::unique_ptr<QAbstractNativeEventFilter> m_frameNotices;
};

}  // namespace ravelkit
