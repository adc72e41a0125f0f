#include "OuterFramePlacement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "WindowFrame.h"

namespace ravelkit {

OuterFramePlacement::OuterFramePlacement(QWidget& window, QSize outerSize) : m_window(window), m_outerSize(outerSize) {}

OuterFramePlacement::~OuterFramePlacement() = default;

void OuterFramePlacement::Start() {
    if (m_placedWith) {
        return;
    }
    if (QWindow* handle = m_window.windowHandle()) {
        handle->installEventFilter(this);
    }
    m_window.installEventFilter(this);
    m_frameNotices = WindowFrame::WatchChanges(m_window, [this] { CheckFrameSoon(); });
    WindowFrame::AskBeforeShow(m_window);
    PlaceIfFrameChanged();
}

// A frame that the platform draws with the window (a Wayland decoration) is known once
// the platform has shown the window, before its first frame is drawn: the placement is
// made again at once. A window manager's frame is there once the window is on the screen,
// and changes come with moves and resizes as the window manager fits the window into it.
bool OuterFramePlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window) {
        if (event->type() == QEvent::ShowToParent) {
            PlaceIfFrameChanged();
        }
        return false;
    }
    switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
            CheckFrameSoon();
            break;
        default:
            break;
    }
    return false;
}

void OuterFramePlacement::CheckFrameSoon() {
    if (m_checkPending) {
        return;
    }
    m_checkPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_checkPending = false;
            PlaceIfFrameChanged();
        },
        Qt::QueuedConnection);
}

QMargins OuterFramePlacement::Frame() const {
    return WindowFrame::Current(m_window);
}

// The client area is the outer size less the frame, placed so that the frame's top-left
// corner lies where the outer size is centred.
void OuterFramePlacement::PlaceIfFrameChanged() {
    const QMargins frame = Frame();
    const QSize clientSize = m_outerSize.shrunkBy(frame);
    // While the window manager takes the window, the frame Qt works out from the window
    // tree can be nonsense for a moment; the next change brings the real one.
    const bool plausible = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0 &&
                           clientSize.width() > 0 && clientSize.height() > 0;
    if (!plausible || m_placedWith == frame) {
        return;
    }
    m_placedWith = frame;
    WindowFrame::PlaceCentred(m_window, *QGuiApplication::primaryScreen(), frame, clientSize);
}

}  // namespace ravelkit
