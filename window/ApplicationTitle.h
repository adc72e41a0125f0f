#pragma once

namespace ravelkit {

// The application's title: the caption of the window, of every box and of the task-bar entry.
inline constexpr const char* ApplicationTitle = "Ravelkit";

}  // namespace ravelkit
