#pragma once

namespace ravelkit {

// Limits where the process looks for a library loaded later by a bare name, or imported by
// one loaded later (Qt's plugins, the network module's libcurl): on Windows to the
// program's folder and System32, never the current folder or PATH, where a file missing
// beside the program would be taken from whatever lies there. Elsewhere the system's
// loader looks in neither, and nothing is done. Called first in main, before anything is
// loaded. One source file per platform (LibrarySearchWindows.cpp, LibrarySearchOther.cpp).
void LimitLibrarySearch();

}  // namespace ravelkit
