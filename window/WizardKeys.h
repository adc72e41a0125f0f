#pragma once

#include <QKeySequence>

class QWidget;

namespace ravelkit {

// The keys of the wizard's picture buttons, for people who work without a mouse:
// Alt+N next and Alt+B back, as wizards have them on Windows and on Linux desktops,
// Alt+1 to Alt+6 the step buttons and Alt+L log in. Each key presses its control as a
// click does and does nothing while the control is hidden or disabled. None of them can
// be typed by accident into a field: every one needs the Alt key.
namespace WizardKeys {

// Gives the window its keys. They belong to the window, so that a key whose control is
// hidden is taken and dropped, never typed into the field that has the focus.
void Install(QWidget& window);

// The key of this control, empty when it has none.
QKeySequence For(const QWidget& control);

}  // namespace WizardKeys

}  // namespace ravelkit
