#pragma once

#include <QString>
#include <string>

namespace ravelkit::MessageBox {

// The application title, the caption of the window and of every box.
inline constexpr const char* Title = "Ravelkit";

// The one way the wizard shows a box. Both are application-modal, centred on the
// screen, titled with the application title, with the one button "OK", and return
// when the user has closed the box.

// A message the user's own entries caused: no icon.
void ShowMessage(const QString& text);

// A platform error (file, conversion) that left an event handler: the error icon, and
// the text as ErrorBoxText gives it.
void ShowError(const std::string& errorText);

// The error's text with a full stop added when it is not empty and the code of its last
// character is greater than that of "." (a letter or a figure, for instance).
std::string ErrorBoxText(const std::string& errorText);

}  // namespace ravelkit::MessageBox
