#pragma once

class QMouseEvent;
class QWidget;

namespace ravelkit {

// What makes a click on a picture button or a link label: a left press and a left
// release, both on the control. The picture buttons and link labels hand their mouse
// events to one of these.
//
// Qt turns the second press of a double-click into a double-click event, which QWidget
// passes on as one more press. Here it starts no click, so a double-click on a picture
// or a link counts as one click, as on the classic desktop: the user who double-clicks
// next moves one step, and a link opens once.
class ClickTracker final {
public:
    void Press(const QMouseEvent& event);
    // The second press of a double-click: it starts nothing.
    void DoubleClick();
    // True when this release ends a click on `control`.
    bool Release(const QMouseEvent& event, const QWidget& control);
    // A control disabled while pressed has no click pending.
    void Cancel() { m_pressed = false; }

private:
    bool m_pressed = false;
};

}  // namespace ravelkit
