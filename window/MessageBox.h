#pragma once

#include <QString>
#include <string>

class QWidget;

namespace ravelkit::MessageBox {

// The one way the wizard shows a box. Both are application-modal, titled with the
// application title, with the one button "OK", and return when the user has closed the
// box. The box belongs to `owner`, the wizard's window (transient for it on X11, its
// child on Wayland, owned by it on Windows), so that no desktop separates the two; it is
// centred on the screen wherever the window system lets a program place its windows.
// Without an owner (no window yet) the box stands alone.

// A message the user's own entries caused: no icon.
void ShowMessage(QWidget* owner, const QString& text);

// A platform error (file, conversion) that left an event handler: the error icon, and
// the text as ErrorBoxText gives it.
void ShowError(QWidget* owner, const std::string& errorText);

// The error's text with a full stop added when it is not empty and the code of its last
// character is greater than that of "." (a letter or a figure, for instance).
std::string ErrorBoxText(const std::string& errorText);

}  // namespace ravelkit::MessageBox
