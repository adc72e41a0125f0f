// Linux: on a Wayland compositor that offers GNOME's gtk_shell1 a modal box is marked as
// such; under X11, and on other compositors, Qt has said all there is to say.
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <utility>

#include "BoxPlacement.h"
#include "gtk-shell-dialogs-client-protocol.h"

namespace ravelkit::BoxPlacement {

namespace {

QPlatformNativeInterface* NativeInterface() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return nullptr;
    }
    return QGuiApplication::platformNativeInterface();
}

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t /*version*/) {
    auto** shell = static_cast<gtk_shell1**>(data);
    if (*shell == nullptr && std::strcmp(interface, gtk_shell1_interface.name) == 0) {
        *shell = static_cast<gtk_shell1*>(wl_registry_bind(registry, name, &gtk_shell1_interface, 1));
        // Its events (and those of the surfaces it makes) go to Qt's queue, which drops
        // them, as nothing here listens.
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(*shell), nullptr);
    }
}

void OnGlobalRemoved(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

// The compositor's gtk_shell1 on Qt's connection, when it offers one. Its globals are
// listed on a queue of this function's own, so that none of Qt's events is dispatched
// here. Looked up for each box, on the connection Qt has then: nothing of one connection
// is kept for a later one (a Qt that connects to the compositor anew has another display),
// and a box is rare enough for the one round trip. Version 1 has no request that ends the
// shell: the proxy goes once the box is marked, the compositor's side of it with the
// connection.
gtk_shell1* FindGtkShell(wl_display* display) {
    static const wl_registry_listener listener{OnGlobal, OnGlobalRemoved};
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* displayOnQueue = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(displayOnQueue), queue);
    wl_registry* registry = wl_display_get_registry(displayOnQueue);
    wl_proxy_wrapper_destroy(displayOnQueue);
    gtk_shell1* shell = nullptr;
    wl_registry_add_listener(registry, &listener, &shell);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    wl_event_queue_destroy(queue);
    return shell;
}

// Which of its window's surfaces a box has marked. mutter ends the program's connection,
// a fatal protocol error, when a surface gets a second gtk_surface1, so each surface is
// marked once; Qt 6.4 gives a window a new surface each time it is shown, so the mark is
// forgotten when the window hides (a new surface may take the old one's address).
class MarkedSurface final : public QObject {
    Q_OBJECT
public:
    static MarkedSurface& Of(QWindow& window) {
        auto* kept = window.findChild<MarkedSurface*>(QString(), Qt::FindDirectChildrenOnly);
        return kept != nullptr ? *kept : *new MarkedSurface(window);
    }

    // True the first time it is asked for `surface` while the window is on show.
    bool FirstMark(wl_surface* surface) { return std::exchange(m_surface, surface) != surface; }

private:
    explicit MarkedSurface(QWindow& window) : QObject(&window) {
        connect(&window, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible) {
                m_surface = nullptr;
            }
        });
    }

    wl_surface* m_surface = nullptr;
};

}  // namespace

void MarkModal(QWidget& box) {
    QPlatformNativeInterface* native = NativeInterface();
    QWindow* window = box.windowHandle();
    if (native == nullptr || window == nullptr || window->transientParent() == nullptr) {
        return;
    }
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
    if (display == nullptr || surface == nullptr || !MarkedSurface::Of(*window).FirstMark(surface)) {
        return;
    }
    gtk_shell1* shell = FindGtkShell(display);
    if (shell == nullptr) {
        return;
    }
    // Version 1 has no request that ends a gtk_surface1 either: the proxy goes, and the
    // compositor's side of it ends with the surface.
    gtk_surface1* dialog = gtk_shell1_get_gtk_surface(shell, surface);
    gtk_surface1_set_modal(dialog);
    gtk_surface1_destroy(dialog);
    gtk_shell1_destroy(shell);
}

}  // namespace ravelkit::BoxPlacement

#include "BoxPlacementWayland.moc"
