#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ravelkit::testing {

// An ordinary user, for tests of folders that user cannot write. Tests run as root on
// CI, and root writes every folder whatever its mode: as root the tests act as "nobody"
// (group "nogroup"), otherwise as themselves.
struct OrdinaryUser {
    uid_t uid = 0;
    gid_t gid = 0;

    // Nothing when running as root on a system without a "nobody" user.
    static std::optional<OrdinaryUser> Find();

    // Makes `path` belong to this user (as root; otherwise it is ours already).
    void Own(const std::filesystem::path& path) const;

    // Runs `action` in a forked child process as this user and gives back what it
    // returned, or a text beginning "failed:" when it threw or the child did not end
    // well. The child shares nothing with the test but the files.
    std::string Run(const std::function<std::string()>& action) const;
};

}  // namespace ravelkit::testing
