// Linux: on a Wayland compositor that offers GNOME's gtk_shell1 a modal box is marked as
// such; under X11, and on other compositors, Qt has said all there is to say.
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstring>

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
// here.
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

}  // namespace

void MarkModal(QWidget& box) {
    QPlatformNativeInterface* native = NativeInterface();
    QWindow* window = box.windowHandle();
    if (native == nullptr || window == nullptr || window->transientParent() == nullptr) {
        return;
    }
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
    if (display == nullptr || surface == nullptr) {
        return;
    }
    // Looked for once, for the connection Qt keeps for the whole run.
    static gtk_shell1* const shell = FindGtkShell(display);
    if (shell == nullptr) {
        return;
    }
    // Qt makes a new surface each time it shows a window, so each gets its gtk_surface1
    // once. Version 1 has no request that ends one: the proxy goes, and the compositor's
    // side of it ends with the program's connection.
    gtk_surface1* dialog = gtk_shell1_get_gtk_surface(shell, surface);
    gtk_surface1_set_modal(dialog);
    gtk_surface1_destroy(dialog);
}

}  // namespace ravelkit::BoxPlacement
