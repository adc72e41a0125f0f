// POSIX: a folder's modes are its owner's choice, as for the rest of their files.
#include "FolderAccess.h"

namespace ravelkit {

bool OthersMayChangeFolder(const std::filesystem::path&) {
    return false;
}

}  // namespace ravelkit
