#pragma once

namespace ravelkit::AccessibleControls {

// Teaches assistive technology (screen readers) what the window's own kinds of controls
// are: the picture buttons are push buttons and the thumbnail and the sample-page hot
// area links, each pressed through its action as a click presses it; the link labels
// are links; the other pictures are graphics; the window reads as a dialog. Once per
// application, before the window is shown.
void Install();

}  // namespace ravelkit::AccessibleControls
