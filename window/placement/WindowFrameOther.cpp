// The frame of a window where Qt knows it and reports every change of it with an event.
#include <QWidget>
#include <QWindow>

#include "WindowFrame.h"

namespace ravelkit::WindowFrame {

QMargins Current(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

void AskBeforeShow(const QWidget& /*window*/) {}

void Place(QWidget& window, QPoint outerTopLeft, QMargins frame, QSize clientSize) {
    window.setFixedSize(clientSize);
    window.setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), clientSize));
}

std::unique_ptr<Watch> WatchChanges(const QWidget& /*window*/, std::function<void()> /*onChange*/) {
    return nullptr;
}

}  // namespace ravelkit::WindowFrame
