#include "BusyWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <exception>

#include "PendingEvents.h"
#include "widgets/PictureButton.h"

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

// Drops the window's input: installed on the application, so that it sees events before
// any control does. Painting goes on, and the window's other windows (its message boxes)
// take their input.
class InputDrop final : public QObject {
public:
    explicit InputDrop(QWidget& window) : m_window(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~InputDrop() override { QCoreApplication::instance()->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(InputDrop)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsInput(event->type()) || !BelongsToWindow(watched)) {
            return false;
        }
        // A close event arrives accepted; dropping it must also refuse the close.
        event->ignore();
        return true;
    }

private:
    // The window's own platform window counts too: the system hands clicks, keys and close
    // requests to it before Qt passes them on to the controls. So do the window's keyboard
    // shortcuts, which are objects of their own inside the window that take the keys before
    // any control sees them.
    bool BelongsToWindow(const QObject* watched) const {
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

    QWidget& m_window;
};

}  // namespace

BusyWindow::BusyWindow(QWidget& window, std::function<void()> ended)
    : m_window(window), m_ended(std::move(ended)), m_dropInput(std::make_unique<InputDrop>(window)) {
    for (PictureButton* control : window.findChildren<PictureButton*>()) {
        if (control->purpose() != PictureButton::Purpose::Picture && control->isEnabled()) {
            control->setEnabled(false);
            m_disabled.emplace_back(control);
        }
    }
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (control->testAttribute(Qt::WA_SetCursor)) {
            m_ownPointers.emplace_back(control, control->cursor());
            control->setCursor(Qt::WaitCursor);
        }
    }
    window.setCursor(Qt::WaitCursor);
}

BusyWindow::~BusyWindow() {
    // Input that came meanwhile and waits still is dropped too, before the window takes
    // input again (not while an error leaves the creation: it goes to the error box first).
    if (std::uncaught_exceptions() == 0) {
        ProcessPendingEvents();
    }
    m_window.unsetCursor();
    for (const auto& [control, pointer] : m_ownPointers) {
        if (control != nullptr) {
            control->setCursor(pointer);
        }
    }
    for (const QPointer<PictureButton>& control : m_disabled) {
        if (control != nullptr) {
            control->setEnabled(true);
        }
    }
    m_dropInput.reset();
    m_ended();
}

}  // namespace ravelkit
