// Windows: the default search of every later LoadLibrary limited to the program's folder
// and System32. The libraries the program itself imports are bound before main, by the
// order Windows gives an application's own imports (its folder first).
#include "LibrarySearch.h"

#include <windows.h>

namespace ravelkit {

void LimitLibrarySearch() {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace ravelkit
