/*
 * A single flag, set by a left press and cleared by a double-click or by any release, decides
 * whether a left release inside the control ends a click.
 */
#include "ClickTracker.h"

#include <QMouseEvent>
#include <QWidget>

namespace ravelkit {

void ClickTracker::Press(const QMouseEvent& event) {
    m_pressed = event.button() == Qt::LeftButton;
}

void ClickTracker::DoubleClick() {
    m_pressed = false;
}

bool ClickTracker::Release(const QMouseEvent& event, const QWidget& control) {
    const bool wasPressed = m_pressed;
    m_pressed = false;
    return wasPressed && event.button() == Qt::LeftButton && control.rect().contains(event.position().toPoint());
}

}  // namespace ravelkit
