// POSIX: the file's user id against the process's.
#include <sys/stat.h>
#include <unistd.h>

#include "FileOwner.h"

namespace ravelkit {

bool OwnedByCurrentUser(const std::filesystem::path& file) {
    struct stat status {};
    return stat(file.c_str(), &status) == 0 && status.st_uid == geteuid();
}

}  // namespace ravelkit
