/*
 * Turns the label's mouse events into clicks through its ClickTracker, and emits clicked for them
 * or for activate, which refuses a hidden or disabled label.
 */
#include "ClickLabel.h"

#include <QMouseEvent>

namespace ravelkit {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

bool ClickLabel::activate() {
    if (!isVisible() || !isEnabled()) {
        return false;
    }
    emit clicked();
    return true;
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    m_clicks.Press(*event);
    // Accepted so that the press stays with the label and does not go on to its parent.
    event->accept();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    m_clicks.DoubleClick();
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (m_clicks.Release(*event, *this)) {
        emit clicked();
    }
}

}  // namespace ravelkit
