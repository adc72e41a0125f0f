#pragma once

namespace ravelkit::AccessibleControls {

// Tells assistive technology (screen readers) what Qt cannot know about the window's own
// controls. The picture buttons are Qt's buttons and need nothing here. The thumbnail,
// the sample-page area and the link texts are links, pressed as a click presses them;
// the background and the picture holders are graphics; the step pages are panels, named
// after their steps, so that a screen reader reads each page as a part of the window and
// not as a window of its own; the window reads as a dialog. Once per application, before
// the window is shown.
void Install();

}  // namespace ravelkit::AccessibleControls
