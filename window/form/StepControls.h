#pragma once

#include <array>

class QFrame;
class QWidget;

namespace ravelkit {

class PictureButton;

// The steps as the user reads them, 1 to 6: on the step buttons' pictures, and as
// assistive technology names each step's button, page and the page's text.
inline constexpr std::array<const char*, 6> StepNames{"introduction", "demonstration",  "create account",
                                                      "test account", "manage account", "exit"};

// Steps 1 to 5 have a page each (Panel1..Panel5); the exit step has none.
inline constexpr int PageCount = 5;

// Everything of the window that belongs to one step (TForm1::Step); its name is the
// step's entry in StepNames, which the form names the controls by as it makes them. A
// control of a page that has not been built yet is null.
struct StepControls {
    PictureButton* button = nullptr;          // but<n>
    PictureButton* normalPicture = nullptr;   // i<n>u
    PictureButton* currentPicture = nullptr;  // i<n>d
    QFrame* page = nullptr;                   // Panel<n>; the exit step has none
    QWidget* pageText = nullptr;              // the text box that opens the page
    // The entry the page opens with while it takes input; none where the page's fields show
    // what the program put there.
    QWidget* firstField = nullptr;
};

}  // namespace ravelkit
