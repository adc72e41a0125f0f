#include "OuterFramePlacement.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <utility>

#include "Centring.h"
#include "WindowFrame.h"

#if defined(RAVELKIT_X11_FRAME_NOTICES)
#include <xcb/xcb.h>
#endif

namespace ravelkit {

namespace {

#if defined(RAVELKIT_X11_FRAME_NOTICES)
// An X11 window manager announces the frame in a property of the window, without moving
// or resizing it: no Qt event follows. Every property change of the window is passed on
// (Qt has by then marked its idea of the frame as stale when it was the frame's).
class PropertyNotices final : public QAbstractNativeEventFilter {
public:
    PropertyNotices(const QWidget& window, std::function<void()> onChange)
        : m_window(window), m_onChange(std::move(onChange)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        constexpr auto SentEventFlag = 0x80;
        if ((event->response_type & ~SentEventFlag) == XCB_PROPERTY_NOTIFY &&
            static_cast<const xcb_property_notify_event_t*>(message)->window == m_window.effectiveWinId()) {
            m_onChange();
        }
        return false;
    }

private:
    const QWidget& m_window;
    std::function<void()> m_onChange;
};
#endif

}  // namespace

OuterFramePlacement::OuterFramePlacement(QWidget& window, QSize outerSize) : m_window(window), m_outerSize(outerSize) {}

OuterFramePlacement::~OuterFramePlacement() {
    if (m_frameNotices) {
        QCoreApplication::instance()->removeNativeEventFilter(m_frameNotices.get());
    }
}

void OuterFramePlacement::Start() {
    if (m_placedWith) {
        return;
    }
    if (QWindow* handle = m_window.windowHandle()) {
        handle->installEventFilter(this);
    }
#if defined(RAVELKIT_X11_FRAME_NOTICES)
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        m_frameNotices = std::make_unique<PropertyNotices>(m_window, [this] { CheckFrameSoon(); });
        QCoreApplication::instance()->installNativeEventFilter(m_frameNotices.get());
    }
#endif
    PlaceIfFrameChanged();
}

// The frame is there once the window is on the screen, and changes come with moves and
// resizes as the window manager fits the window into it.
bool OuterFramePlacement::eventFilter(QObject* /*watched*/, QEvent* event) {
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
    return WindowFrame(m_window);
}

// The client area is the outer size less the frame, placed so that the frame's top-left
// corner lies where the outer size is centred. The client rectangle is given whole: a
// window's own idea of where its frame lies is stale while the frame is still changing.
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
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const WindowPlacement outer =
        CentreOnScreen(screen.width(), screen.height(), m_outerSize.width(), m_outerSize.height());
    m_window.setFixedSize(clientSize);
#ifdef Q_OS_WIN
    // move() places the frame as Qt knows it; where that frame is narrower than the one
    // Windows draws (see WindowFrame), the difference is added so that the real frame
    // lies at the place.
    const QWindow* handle = m_window.windowHandle();
    const QMargins qtFrame = handle != nullptr ? handle->frameMargins() : QMargins();
    m_window.move(outer.left + frame.left() - qtFrame.left(), outer.top + frame.top() - qtFrame.top());
#else
    m_window.setGeometry(QRect(QPoint(outer.left + frame.left(), outer.top + frame.top()), clientSize));
#endif
}

}  // namespace ravelkit
