// The frame of a window on Windows, where Windows itself draws it.
#include <windows.h>

#include <QWidget>
#include <QWindow>

#include "WindowFrame.h"

namespace ravelkit::WindowFrame {

QMargins Current(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr) {
        return {};
    }
    auto* hwnd = reinterpret_cast<HWND>(handle->winId());
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    RECT outer{0, 0, 0, 0};
    if (AdjustWindowRectEx(&outer, style, FALSE, extendedStyle)) {
        // Windows counts device pixels; the window's sizes are device-independent ones.
        const qreal ratio = handle->devicePixelRatio();
        return QMargins(qRound(-outer.left / ratio), qRound(-outer.top / ratio), qRound(outer.right / ratio),
                        qRound(outer.bottom / ratio));
    }
    return handle->frameMargins();
}

// Windows knows the frame from the window's styles before the window shows.
void AskBeforeShow(const QWidget& /*window*/) {}

// move() places the frame as Qt knows it; where that frame is narrower than the one
// Windows draws (see Current), the client area still lies at the place, and so the real
// frame around it.
void PutClientArea(QWidget& window, QRect clientArea) {
    const QWindow* handle = window.windowHandle();
    const QMargins qtFrame = handle != nullptr ? handle->frameMargins() : QMargins();
    window.move(clientArea.topLeft() - QPoint(qtFrame.left(), qtFrame.top()));
}

// Every frame change on Windows comes with a move or a resize.
std::unique_ptr<Watch> WatchChanges(const QWidget& /*window*/, std::function<void()> /*onChange*/) {
    return nullptr;
}

}  // namespace ravelkit::WindowFrame
