#include "BusyInputFilter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace ravelkit {

namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

}  // namespace

BusyInputFilter::BusyInputFilter(QWidget& window) : m_window(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

BusyInputFilter::~BusyInputFilter() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool BusyInputFilter::eventFilter(QObject* watched, QEvent* event) {
    if (!IsInput(event->type()) || !BelongsToWindow(watched)) {
        return false;
    }
    // A close event arrives accepted; dropping it must also refuse the close.
    event->ignore();
    return true;
}

// The window's own platform window counts too: the system hands clicks, keys and close
// requests to it before Qt passes them on to the controls. So do the window's keyboard
// shortcuts, which are objects of their own inside the window that take the keys before
// any control sees them.
bool BusyInputFilter::BelongsToWindow(const QObject* watched) const {
    if (watched->isWindowType()) {
        return watched == m_window.windowHandle();
    }
    for (const QObject* owner = watched; owner != nullptr; owner = owner->parent()) {
        if (owner->isWidgetType()) {
            return static_cast<const QWidget*>(owner)->window() == &m_window;
        }
    }
    return false;
}

}  // namespace ravelkit
