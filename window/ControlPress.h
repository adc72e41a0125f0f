#pragma once

class QWidget;

namespace ravelkit {

// Presses a picture button or a link label of the window as a click on it does, for a
// key or for assistive technology, through the same handler. Nothing happens when the
// control is hidden or disabled (a mouse could not click it either), while the window
// drops input because a request is running, or while a message box keeps the window
// waiting. Returns whether the control was pressed.
bool PressControl(QWidget& control);

}  // namespace ravelkit
