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

void PutClientArea(QWidget& window, QRect clientArea) {
    window.setGeometry(clientArea);
}

std::unique_ptr<Watch> WatchChanges(const QWidget& /*window*/, std::function<void()> /*onChange*/) {
    return nullptr;
}

}  // namespace ravelkit::WindowFrame
