#pragma once

class QWidget;

// What a window system is told about a dialog beyond what Qt tells it. One source file
// per window system implements it (dialog_wayland.cpp on Linux, dialog_other.cpp
// elsewhere); the build picks the one for the target.
namespace ravelkit::DialogRole {

// Marks `box`, a window with a parent, as a modal dialog of that parent; called once Qt
// has shown it (from its ShowToParent event), before its first frame is drawn.
//
// X11 and Windows know a box as a modal dialog from what Qt tells them (transient for its
// parent and modal, owned by it), and nothing more is done there. On Wayland Qt 6.4
// gives the box only its parent (xdg_toplevel.set_parent), which GNOME's compositor,
// mutter, treats as an ordinary window: it places the box where a new window would go,
// anywhere on the screen, and lists it as a window of its own. Marked modal through
// GNOME's gtk_shell1 (set_modal), as GTK marks its dialogs, mutter centres the box over
// its parent and holds it there. Compositors without gtk_shell1 (KWin, weston) place
// transient windows by themselves and are told nothing more.
void MarkModal(QWidget& box);

}  // namespace ravelkit::DialogRole
