// The frame of a window on Linux: under X11 the window manager's, read from the window's
// _NET_FRAME_EXTENTS, and asked for before the window is mapped; under Wayland (and any
// other platform Qt runs on here) the one Qt knows, which on Wayland is the decoration Qt
// draws itself.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "WindowFrame.h"

namespace ravelkit::WindowFrame {

namespace {

constexpr xcb_atom_t NoAtom = XCB_ATOM_NONE;
constexpr xcb_window_t NoWindow = XCB_WINDOW_NONE;

// How long a window manager that offers to announce the frame is waited for. Window
// managers answer within milliseconds; one that does not is not waited for again.
constexpr std::chrono::milliseconds AnnounceWait{500};
constexpr std::chrono::milliseconds AnnouncePoll{5};

// The X server connection, when the application runs on X11.
xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// xcb's replies are malloc'd and freed with free().
template <typename Reply>
struct ReplyFree {
    void operator()(Reply* reply) const { std::free(reply); }  // NOLINT(cppcoreguidelines-no-malloc)
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, ReplyFree<Reply>>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : NoAtom;
}

xcb_window_t X11Window(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? static_cast<xcb_window_t>(handle->winId()) : NoWindow;
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
    const ReplyPtr<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return reply ? reply->root : NoWindow;
}

// The 32-bit values of a window property, when it has that type.
std::optional<std::vector<std::uint32_t>> Property(xcb_connection_t* connection, xcb_window_t window,
                                                   xcb_atom_t property, xcb_atom_t type) {
    constexpr std::uint32_t MostValues = 1024;
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, MostValues), nullptr));
    if (!reply || reply->type != type || reply->format != 32) {
        return std::nullopt;
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// The frame the window manager has announced on the window, in the window's pixels.
std::optional<QMargins> AnnouncedFrame(xcb_connection_t* connection, const QWidget& window) {
    const auto extents =
        Property(connection, X11Window(window), Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (!extents || extents->size() != 4) {
        return std::nullopt;
    }
    // The window manager counts device pixels; the window's sizes are device-independent ones.
    const qreal ratio = window.devicePixelRatioF();
    const auto scaled = [ratio](std::uint32_t value) { return qRound(value / ratio); };
    // _NET_FRAME_EXTENTS: left, right, top, bottom.
    return QMargins(scaled((*extents)[0]), scaled((*extents)[2]), scaled((*extents)[1]), scaled((*extents)[3]));
}

bool WindowManagerOffers(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature) {
    const auto supported = Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return supported && std::find(supported->begin(), supported->end(), feature) != supported->end();
}

// Every property change of the window is passed on (Qt has by then marked its idea of the
// frame as stale when it was the frame's).
class PropertyNotices final : public QAbstractNativeEventFilter, public Watch {
public:
    PropertyNotices(const QWidget& window, std::function<void()> onChange)
        : m_window(window), m_onChange(std::move(onChange)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PropertyNotices() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    PropertyNotices(const PropertyNotices&) = delete;
    PropertyNotices& operator=(const PropertyNotices&) = delete;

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

}  // namespace

QMargins Current(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr) {
        return {};
    }
    if (xcb_connection_t* connection = X11Connection()) {
        if (const auto announced = AnnouncedFrame(connection, window)) {
            return *announced;
        }
    }
    return handle->frameMargins();
}

// The EWMH request: the window manager works out the frame for the window as it stands,
// unmapped, and sets _NET_FRAME_EXTENTS on it.
void AskBeforeShow(const QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    const xcb_window_t x11Window = X11Window(window);
    if (connection == nullptr || x11Window == NoWindow || AnnouncedFrame(connection, window)) {
        return;
    }
    const xcb_window_t root = RootOf(connection, x11Window);
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (root == NoWindow || !WindowManagerOffers(connection, root, request)) {
        return;  // no window manager, or one that tells the frame only once it has framed the window
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = x11Window;
    message.type = request;
    std::array<char, 32> bytes{};
    static_assert(sizeof(message) == bytes.size());
    std::memcpy(bytes.data(), &message, sizeof(message));
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   bytes.data());
    xcb_flush(connection);
    const auto deadline = std::chrono::steady_clock::now() + AnnounceWait;
    while (!AnnouncedFrame(connection, window) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(AnnouncePoll);
    }
}

// The client rectangle is given whole: a window's own idea of where its frame lies is
// stale while the frame is still changing.
void PutClientArea(QWidget& window, QRect clientArea) {
    window.setGeometry(clientArea);
}

std::unique_ptr<Watch> WatchChanges(const QWidget& window, std::function<void()> onChange) {
    if (X11Connection() == nullptr) {
        return nullptr;
    }
    return std::make_unique<PropertyNotices>(window, std::move(onChange));
}

}  // namespace ravelkit::WindowFrame
