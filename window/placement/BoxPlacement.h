#pragma once

class QWidget;

// Where the wizard's message boxes appear. A box belongs to the wizard's window, which
// would open it over the window; it opens centred on the screen instead, its frame
// counted as the window's own frame is. Where the window system places boxes itself
// (Wayland), it is told that the box is a modal dialog of the wizard's window. A box calls
// both from its own events; BoxPlacement.cpp holds the centring, one source file per
// window system what the window system is told (BoxPlacementWayland.cpp on Linux,
// BoxPlacementOther.cpp elsewhere), chosen by the build.
namespace ravelkit::BoxPlacement {

// Centres `box` on the screen of its owner (the primary screen without one). Called from
// the box's show event once its own handler has laid it out (its size is known then),
// before the window system shows it; spontaneous show events are left alone.
void Centre(QWidget& box);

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

}  // namespace ravelkit::BoxPlacement
