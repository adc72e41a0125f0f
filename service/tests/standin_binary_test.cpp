// The real program: its start line, its log on stderr, and a clean stop on a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AccountCreator.h"
#include "SignupQuery.h"
#include "TemporaryFolder.h"

// posix_spawn takes the environment explicitly, and passing environ lets the child inherit the
// test's own.
extern char** environ;

namespace ravelkit::standin::testing {
namespace {

using ravelkit::testing::TemporaryFolder;

// Reading the first line and waiting for the exit each get their own 10-second deadline, counted
// from when that call starts.
constexpr auto WaitLimit = std::chrono::seconds(10);

// Reads what is there, waiting at most until the deadline; false at the end of the stream.
bool ReadSome(int fd, std::string& into, std::chrono::steady_clock::time_point deadline) {
    // The remaining time is turned into milliseconds for poll. A deadline that has passed, a poll
    // timeout and a poll error all return false, just like end of stream, so every caller's loop
    // stops.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd readable{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
        return false;
    }
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // 0 means the child has closed its end and a negative value means a read error. Each call
    // appends at most one 4096-byte chunk, so callers loop.
    if (n <= 0) {
        return false;
    }
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
}

// skeinpost-standin run with the given arguments, its stdout and stderr on pipes.
class StandinProcess final {
public:
    // The child gets the write ends of two pipes as its stdout and stderr, and the read ends are
    // closed on its side. The parent then closes its own write ends. Without that, reads would
    // never see end of stream, because the parent would still hold a writer. argv points into the
    // strings in all, so all must outlive posix_spawn.
    explicit StandinProcess(const std::vector<std::string>& arguments) {
        int out[2];
        int err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        std::vector<std::string> all{STANDIN_EXECUTABLE};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        const int failed = posix_spawn(&m_pid, STANDIN_EXECUTABLE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        m_stdout = out[0];
        m_stderr = err[0];
        if (failed != 0) {
            throw std::runtime_error("cannot start " STANDIN_EXECUTABLE);
        }
    }

    // If Wait has already reaped the child, m_pid is -1 and nothing is signalled. Otherwise the
    // child is killed and reaped so it does not linger after the test.
    ~StandinProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_stdout);
        ::close(m_stderr);
    }
    // A copy would kill and close the same child and descriptors a second time.
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    // The first line on stdout; empty when none came in time.
    std::string FirstLine() {
        const auto deadline = std::chrono::steady_clock::now() + WaitLimit;
        // The loop stops at the first newline, or when ReadSome gives up. Bytes after the newline
        // stay in m_out.
        while (m_out.find('\n') == std::string::npos && ReadSome(m_stdout, m_out, deadline)) {
        }
        // Without a newline, find gives npos and substr returns everything read so far. That is
        // empty only when nothing came at all.
        return m_out.substr(0, m_out.find('\n'));
    }

    // Lets a test trigger the child's shutdown with any signal number.
    void Signal(int signal) { ::kill(m_pid, signal); }

    // The exit code, and everything written to stderr; -1 when it did not end in time.
    int Wait(std::string& errors) {
        // Stderr is drained to end of stream first, which the child reaches by closing it,
        // typically when it exits. Then waitpid is polled every 10 ms until the same deadline.
        const auto deadline = std::chrono::steady_clock::now() + WaitLimit;
        while (ReadSome(m_stderr, errors, deadline)) {
        }
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                // Marks the child as reaped so the destructor neither kills nor waits for it
                // again.
                m_pid = -1;
                // A death by signal maps to 128 plus the signal number, so SIGKILL (9) gives 137.
                // An expected 0 after SIGTERM therefore needs the child to catch the signal and
                // exit normally.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    int m_stderr = -1;
    // Holds stdout bytes across FirstLine calls, including whatever came after the first newline.
    std::string m_out;
};

// Runs once for each stop signal, and each run gets its own folder for the accounts file.
class StandinBinaryTest : public ::testing::TestWithParam<int> {
protected:
    TemporaryFolder m_directory{"skeinpost-standin"};
};

TEST_P(StandinBinaryTest, ServesLogsAndStopsCleanlyOnTheSignal) {
    // Port 0 leaves the choice of a free port to the system. The child announces the port it got
    // on the first line of stdout.
    StandinProcess process({"--port", "0", "--accounts", (m_directory.Path() / "accounts.txt").string()});
    const std::string line = process.FirstLine();
    const std::string prefix = "listening on 127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const int port = std::stoi(line.substr(prefix.size()));

    httplib::Client client("127.0.0.1", port);
    // Keeps httplib from encoding the prepared query targets, so they go out exactly as the
    // helpers built them and as they appear in the log.
    client.set_url_encode(false);
    const httplib::Result first =
        client.Get(AccountScriptTarget(NewAccountQuery("Bin_1", "hidden_pw", "bin@example.com")).c_str());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    ASSERT_EQ(
        client.Get(AccountScriptTarget(SignupCloseQuery("Bin_1", UiTokenIn(first->body), "hidden_pw")).c_str())->status,
        200);
    ASSERT_EQ(client.Get(AccountScriptTarget(LoginQuery("Bin_1", "hidden_pw")).c_str())->status, 200);
    // Closes the client's socket before the signal, so the shutdown does not wait on an open
    // connection.
    client.stop();

    process.Signal(GetParam());
    std::string errors;
    EXPECT_EQ(process.Wait(errors), 0);
    EXPECT_NE(errors.find("GET /bin/adminaccounts.exe?cmd=new_account&"), std::string::npos) << errors;
    EXPECT_NE(errors.find("cmd=signup_close&account_name=Bin_1&"), std::string::npos) << errors;
    // The signup-close line shows the window password masked, followed by its 200 status.
    EXPECT_NE(errors.find("window_password=*** 200"), std::string::npos) << errors;
    EXPECT_NE(errors.find("stopped"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("hidden_pw"), std::string::npos) << errors;
    // The accounts file must exist after a signal stop.
    EXPECT_TRUE(std::filesystem::exists(m_directory.Path() / "accounts.txt"));
}

INSTANTIATE_TEST_SUITE_P(Signals, StandinBinaryTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT"); });

TEST(StandinBinaryUsageTest, WrongArgumentsEndWithCodeTwoAndTheUsage) {
    // "many" is not a port number, so the child must exit with code 2 and print its usage on
    // stderr.
    StandinProcess process({"--port", "many"});
    std::string errors;
    EXPECT_EQ(process.Wait(errors), 2);
    EXPECT_NE(errors.find("Usage: skeinpost-standin"), std::string::npos) << errors;
}

TEST(StandinBinaryUsageTest, ATakenPortEndsWithCodeOne) {
    TemporaryFolder directory{"skeinpost-standin"};
    StandinProcess first({"--port", "0", "--accounts", (directory.Path() / "a.txt").string()});
    const std::string line = first.FirstLine();
    ASSERT_FALSE(line.empty());
    // The port is the text after the last colon of the first instance's announcement.
    const std::string port = line.substr(line.rfind(':') + 1);

    // A different accounts file keeps the port as the only thing the two instances share. The
    // second instance must therefore fail to listen and exit with 1.
    StandinProcess second({"--port", port, "--accounts", (directory.Path() / "b.txt").string()});
    std::string errors;
    EXPECT_EQ(second.Wait(errors), 1);
    EXPECT_NE(errors.find("cannot listen on 127.0.0.1:" + port), std::string::npos) << errors;
}

// With a certificate and its key the service speaks HTTPS, and only HTTPS, on its port.
TEST(StandinBinaryTlsTest, ServesHttpsWithTheGivenCertificate) {
    TemporaryFolder directory{"skeinpost-standin"};
    const std::filesystem::path certificate = directory.Path() / "chain.pem";
    const std::filesystem::path key = directory.Path() / "key.pem";
    // A one-day self-signed P-256 certificate for 127.0.0.1. The subjectAltName IP entry is needed
    // because verification checks the address against it. The command needs the openssl tool on
    // the PATH.
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key.string() + "' -out '" + certificate.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";

    StandinProcess process({"--port", "0", "--accounts", (directory.Path() / "a.txt").string(), "--tls-certificate",
                            certificate.string(), "--tls-key", key.string()});
    const std::string line = process.FirstLine();
    ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
    const int port = std::stoi(line.substr(line.rfind(':') + 1));

    httplib::SSLClient secure("127.0.0.1", port);
    // The certificate doubles as the trusted CA, so verification passes only against this server.
    secure.set_ca_cert_path(certificate.c_str());
    secure.enable_server_certificate_verification(true);
    const httplib::Result page = secure.Get("/index.html");
    ASSERT_TRUE(page) << httplib::to_string(page.error());
    EXPECT_EQ(page->status, 200);
    secure.stop();
    httplib::Client plain("127.0.0.1", port);
    // These timeouts bound how long the plain client waits, so a server expecting a TLS handshake
    // cannot hang the test.
    plain.set_connection_timeout(std::chrono::seconds(5));
    plain.set_read_timeout(std::chrono::seconds(5));
    // A plain HTTP request on the same port must fail, showing the port serves only TLS.
    EXPECT_FALSE(plain.Get("/index.html"));

    process.Signal(SIGTERM);
    std::string errors;
    EXPECT_EQ(process.Wait(errors), 0);
    EXPECT_NE(errors.find("GET /index.html 200"), std::string::npos) << errors;
}

TEST(StandinBinaryTlsTest, ACertificateThatCannotBeLoadedEndsWithCodeOne) {
    TemporaryFolder directory{"skeinpost-standin"};
    // The same missing file is given as both certificate and key. The child must give up before
    // announcing a port, so FirstLine is not called.
    const std::string missing = (directory.Path() / "missing.pem").string();
    StandinProcess process({"--port", "0", "--accounts", (directory.Path() / "a.txt").string(), "--tls-certificate",
                            missing, "--tls-key", missing});
    std::string errors;
    EXPECT_EQ(process.Wait(errors), 1);
    EXPECT_NE(errors.find("cannot load the TLS certificate"), std::string::npos) << errors;
}

}  // namespace
}  // namespace ravelkit::standin::testing
