/*
 * Works out the margins between a top-level window's outer size and its client area. On Windows
 * they come from the frame AdjustWindowRectEx computes for the window's current styles; elsewhere,
 * or when that call fails, they are Qt's frame margins.
 */
#include "WindowFrame.h"

#include <QWidget>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace ravelkit {

QMargins WindowFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr) {
        return {};
    }
#ifdef Q_OS_WIN
    auto* hwnd = reinterpret_cast<HWND>(handle->winId());
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    RECT outer{0, 0, 0, 0};
    if (AdjustWindowRectEx(&outer, style, FALSE, extendedStyle)) {
        // Windows counts device pixels; the window's sizes are device-independent ones.
        const qreal ratio = handle->devicePixelRatio();
        // AdjustWindowRectEx grows a zero rectangle outward, so left and top come out negative and
        // are negated; at a ratio of 1.5, a left of -12 gives 8.
        return QMargins(qRound(-outer.left / ratio), qRound(-outer.top / ratio), qRound(outer.right / ratio),
                        qRound(outer.bottom / ratio));
    }
#endif
    return handle->frameMargins();
}

}  // namespace ravelkit
