// Linux and other POSIX systems: the dynamic loader never looks in the current folder for a
// bare name, and the program loads its module by its full path.
#include "LibrarySearch.h"

namespace ravelkit {

void LimitLibrarySearch() {}

}  // namespace ravelkit
