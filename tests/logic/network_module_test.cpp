/*
 * Checks NetworkModuleTransport, which loads a network module from the file it is given and passes
 * requests to it. FetchPage answers FetchFailure::Unreachable until Load succeeds. A
 * LoopbackHttpServer with queued answers serves the real requests. TemporaryFolder holds the files
 * that make a load fail, and the standard error each failed try prints is captured and checked. A
 * failed load is tried again at the next Load, so a module put in place later is taken.
 */
#include "net/NetworkModuleTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "FileContents.h"
#include "LoopbackHttpServer.h"
#include "TemporaryFolder.h"

namespace ravelkit {
namespace {

using testing::LoopbackHttpServer;
using testing::TemporaryFolder;

// The module as the build makes it, and a library built without its entry point.
const std::filesystem::path BuiltModule = RAVELKIT_NETWORK_MODULE_FILE;
// The build supplies both paths through these definitions.
const std::filesystem::path ModuleWithoutEntry = RAVELKIT_MODULE_WITHOUT_ENTRY_FILE;

// Loaded ahead of the request, as the program does; until then a request fails.
TEST(NetworkModuleTransport, TheBuiltModuleMakesTheRequest) {
    LoopbackHttpServer server;
    server.enqueue(LoopbackHttpServer::Answer::Ok("<!--message-->"));
    NetworkModuleTransport transport(BuiltModule);
    const std::string url = server.baseUrl() + "/bin/adminaccounts.exe?cmd=new_account";
    // The server is already up, yet the request fails, because nothing is loaded yet.
    EXPECT_EQ(transport.FetchPage(url, "Ravelkit"), FetchFailure::Unreachable);
    EXPECT_TRUE(transport.Load());
    EXPECT_EQ(transport.FetchPage(url, "Ravelkit"), "<!--message-->");
    // A second Load on a loaded module still returns true.
    EXPECT_TRUE(transport.Load()) << "the module stays loaded";
}

// A module that cannot be loaded: every request fails, and standard error names the
// file and why, once for each try.
struct UnloadableCase {
    std::string name;
    // Puts the module file in the folder; gives its path.
    std::function<std::filesystem::path(const std::filesystem::path& folder)> place;
    // Looked for as a substring of the printed line, not matched whole.
    std::string reason;
};

void PrintTo(const UnloadableCase& value, std::ostream* out) {
    *out << value.name;
}

class UnloadableModule : public ::testing::TestWithParam<UnloadableCase> {};

TEST_P(UnloadableModule, FailsTheRequestAndSaysWhichFileAndWhy) {
    const TemporaryFolder folder("network-module");
    const std::filesystem::path file = GetParam().place(folder.Path());
    NetworkModuleTransport transport(file);
    const std::string expected = "Ravelkit: cannot load the network module " + file.string() + ": ";
    // Two rounds show that each failed try prints its message again instead of only the first
    // time.
    for (int request = 1; request <= 2; ++request) {
        SCOPED_TRACE("request " + std::to_string(request));
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(transport.Load());
        const auto answer = transport.FetchPage("http://127.0.0.1:1/", "Ravelkit");
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, FetchFailure::Unreachable);
        // rfind with position 0 finds the prefix only at the start, so the line must begin with
        // the expected text.
        EXPECT_EQ(printed.rfind(expected, 0), 0u) << printed;
        EXPECT_NE(printed.find(GetParam().reason), std::string::npos) << printed;
        // Load and FetchPage both run inside the capture, so exactly one newline means the failed
        // fetch prints nothing of its own.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    , UnloadableModule,
    ::testing::Values(UnloadableCase{"Missing",
                                     [](const std::filesystem::path& folder) { return folder / "ravelkit-network.so"; },
                                     "no such file"},
                      UnloadableCase{"NotALibrary",
                                     [](const std::filesystem::path& folder) {
                                         const std::filesystem::path file = folder / "ravelkit-network.so";
                                         testing::WriteWholeFile(file, "not a library\n");
                                         return file;
                                     },
                                     "Cannot load library"},
                      UnloadableCase{"AFolder",
                                     [](const std::filesystem::path& folder) {
                                         // A folder at the module's path is reported like a
                                         // missing file.
                                         std::filesystem::create_directory(folder / "ravelkit-network.so");
                                         return folder / "ravelkit-network.so";
                                     },
                                     "no such file"},
                      UnloadableCase{"WithoutEntryPoint",
                                     [](const std::filesystem::path&) { return ModuleWithoutEntry; },
                                     "it has no function ravelkit_network_module_v1"}),
    [](const ::testing::TestParamInfo<UnloadableCase>& info) { return info.param.name; });

// A module that failed to load is tried again at the next request: put in place meanwhile,
// it makes that request.
TEST(NetworkModuleTransport, LoadsAModulePutInPlaceAfterAFailedTry) {
    const TemporaryFolder folder("network-module");
    // Named like the built module but not there yet, so the first try fails.
    const std::filesystem::path file = folder.Path() / BuiltModule.filename();
    NetworkModuleTransport transport(file);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(transport.Load());
    EXPECT_EQ(transport.FetchPage("http://127.0.0.1:1/", "Ravelkit"), FetchFailure::Unreachable);
    // Ends the capture so that the later output is not held back. The text itself is not checked
    // here.
    static_cast<void>(::testing::internal::GetCapturedStderr());
    // Put in place only after the failed try, so the next Load must look again.
    std::filesystem::copy_file(BuiltModule, file);
    LoopbackHttpServer server;
    server.enqueue(LoopbackHttpServer::Answer::Ok("answer"));
    EXPECT_TRUE(transport.Load());
    EXPECT_EQ(transport.FetchPage(server.baseUrl() + "/", "Ravelkit"), "answer");
}

}  // namespace
}  // namespace ravelkit
