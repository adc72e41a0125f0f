#pragma once

#include <QPoint>
#include <QSize>

// The wizard's window as the user sees it once it is on the screen: its outer size, frame
// and caption included, and where the background picture and the step pages lie in its
// client area. The form is built at its design geometry (form/Unit1Design.cpp) and takes
// this layout when it is first shown; the placement centres the outer size on the screen.
namespace ravelkit::WindowLayout {

inline constexpr QSize OuterSize{706, 586};
inline constexpr QPoint BackgroundPlace{8, 8};
// The top-left corner of every step page, inside the page area the background draws.
inline constexpr QPoint PagePlace{208, 128};

}  // namespace ravelkit::WindowLayout
