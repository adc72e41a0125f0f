// send-close-request WINDOW: asks a top-level X window to close, as a window manager's
// close box does, with a WM_DELETE_WINDOW client message. The end-to-end runs use a bare
// X server without a window manager, where nothing else can ask a window to close
// (xdotool's windowclose destroys the window instead of asking it).
// Exits 0 once the request is sent; 1 when the window does not take close requests.
#include <X11/Xlib.h>

#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

namespace ravelkit::e2e {

namespace {

std::optional<Window> ParseWindowId(const std::string& text) {
    try {
        std::size_t used = 0;
        const unsigned long id = std::stoul(text, &used, 0);  // decimal, or hexadecimal after 0x
        if (used != text.size() || id == 0) {
            return std::nullopt;
        }
        return id;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A window that does not list WM_DELETE_WINDOW among its protocols would ignore the
// message; saying so beats a test that waits in vain.
bool TakesCloseRequests(Display* display, Window window, Atom deleteWindow) {
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(display, window, &protocols, &count) == 0) {
        return false;
    }
    bool found = false;
    for (int i = 0; i < count; ++i) {
        found = found || protocols[i] == deleteWindow;
    }
    XFree(protocols);
    return found;
}

void SendDeleteWindow(Display* display, Window window, Atom deleteWindow) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

int Run(const std::string& windowText) {
    const std::optional<Window> window = ParseWindowId(windowText);
    if (!window) {
        std::cerr << "send-close-request: not a window id: " << windowText << "\n";
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "send-close-request: cannot open the display\n";
        return 2;
    }
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    int status = 0;
    if (TakesCloseRequests(display, *window, deleteWindow)) {
        SendDeleteWindow(display, *window, deleteWindow);
    } else {
        std::cerr << "send-close-request: window " << windowText << " takes no close requests\n";
        status = 1;
    }
    XCloseDisplay(display);
    return status;
}

}  // namespace

}  // namespace ravelkit::e2e

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: send-close-request WINDOW-ID\n";
        return 2;
    }
    return ravelkit::e2e::Run(argv[1]);
}
