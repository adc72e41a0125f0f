/*
 * Lets tests act as an unprivileged user. Find picks who that is, Own hands a path over to them,
 * and Run forks a child that drops to that user, runs an action and passes its text back through a
 * pipe. When not running as root, the user is the process's own ids, so Own does nothing and the
 * child only checks it already has that uid.
 */
#include "OrdinaryUser.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <stdexcept>

namespace ravelkit::testing {

namespace {

// Stops quietly at the first failed write, so the parent then reads a shortened result.
void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return;
        }
        done += static_cast<std::size_t>(put);
    }
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// In the child: drops every privilege of root for good.
bool BecomeUser(const OrdinaryUser& user) {
    // Without root the ids cannot change, so this succeeds only when the process already is that
    // user.
    if (::geteuid() != 0) {
        return ::geteuid() == user.uid;
    }
    // The supplementary groups and group ids can only be changed while still root, so the uid goes
    // last; the final check confirms the drop held.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(user.gid, user.gid, user.gid) == 0 &&
           ::setresuid(user.uid, user.uid, user.uid) == 0 && ::geteuid() == user.uid;
}

}  // namespace

std::optional<OrdinaryUser> OrdinaryUser::Find() {
    if (::geteuid() != 0) {
        return OrdinaryUser{::geteuid(), ::getegid()};
    }
    const passwd* nobody = ::getpwnam("nobody");
    // A "nobody" mapped to uid 0 would still be root, so it counts as not found.
    if (nobody == nullptr || nobody->pw_uid == 0) {
        return std::nullopt;
    }
    const group* nogroup = ::getgrnam("nogroup");
    // Without a "nogroup" group, nobody's own primary group is used.
    return OrdinaryUser{nobody->pw_uid, nogroup != nullptr ? nogroup->gr_gid : nobody->pw_gid};
}

void OrdinaryUser::Own(const std::filesystem::path& path) const {
    if (::geteuid() == 0 && ::chown(path.c_str(), uid, gid) != 0) {
        throw std::runtime_error("cannot hand " + path.string() + " to the ordinary user");
    }
}

std::string OrdinaryUser::Run(const std::function<std::string()>& action) const {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return "failed: no pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return "failed: no child";
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string result;
        if (!BecomeUser(*this)) {
            result = "failed: cannot become the ordinary user";
        } else {
            try {
                result = action();
            } catch (const std::exception& error) {
                result = std::string("failed: ") + error.what();
            } catch (...) {
                result = "failed: unknown exception";
            }
        }
        // _exit skips the exit handlers and stream flushes inherited from the test process.
        WriteAll(pipeEnds[1], result);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // Reading to end of file before waiting keeps the child from blocking on a full pipe. The end
    // only comes because the parent closed its own write end above.
    std::string result = ReadAll(pipeEnds[0]);
    ::close(pipeEnds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "failed: the child did not end well";
    }
    return result;
}

}  // namespace ravelkit::testing
