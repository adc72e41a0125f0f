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
#include "net/NetworkModuleEntry.h"

namespace ravelkit {
namespace {

using testing::LoopbackHttpServer;
using testing::TemporaryFolder;

// The module as the build makes it, a library built without its entry point, a module
// built for another interface version, and a module with the library it imports from. The
// build names them as this machine does; a Windows build cross-built on Linux, without a
// drive, which makes them full paths on the current drive.
const std::filesystem::path BuiltModule = std::filesystem::absolute(RAVELKIT_NETWORK_MODULE_FILE);
const std::filesystem::path ModuleWithoutEntry = std::filesystem::absolute(RAVELKIT_MODULE_WITHOUT_ENTRY_FILE);
const std::filesystem::path ModuleOfAnotherInterface =
    std::filesystem::absolute(RAVELKIT_MODULE_OF_ANOTHER_INTERFACE_FILE);
const std::filesystem::path ModuleWithImport = std::filesystem::absolute(RAVELKIT_MODULE_WITH_IMPORT_FILE);
const std::filesystem::path ModuleImport = std::filesystem::absolute(RAVELKIT_MODULE_IMPORT_FILE);

// The module with the libraries that lie beside it (on Windows libcurl and the others it
// imports) copied into `folder`; the module's path there.
std::filesystem::path CopyModuleInto(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(BuiltModule.parent_path())) {
        if (entry.path().extension() == BuiltModule.extension()) {
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
        }
    }
    return folder / BuiltModule.filename();
}

// Loaded ahead of the request, as the program does; until then a request fails.
TEST(NetworkModuleTransport, TheBuiltModuleMakesTheRequest) {
    LoopbackHttpServer server;
    server.enqueue(LoopbackHttpServer::Answer::Ok("<!--message-->"));
    NetworkModuleTransport transport(BuiltModule);
    const std::string url = server.baseUrl() + "/bin/adminaccounts.exe?cmd=new_account";
    EXPECT_EQ(transport.FetchPage(url, "Ravelkit"), FetchFailure::Unreachable);
    EXPECT_TRUE(transport.Load());
    EXPECT_EQ(transport.FetchPage(url, "Ravelkit"), "<!--message-->");
    EXPECT_TRUE(transport.Load()) << "the module stays loaded";
}

// A sign-up's conversation begins before the first request loads the module, as in the
// program: it begins in the module's transport as that is made, and its two requests
// share one connection to a server that keeps it open.
TEST(NetworkModuleTransport, AConversationBegunBeforeTheLoadReachesTheModule) {
    LoopbackHttpServer server;
    for (const char* body : {"one", "two"}) {
        LoopbackHttpServer::Answer answer = LoopbackHttpServer::Answer::Ok(body);
        answer.keepOpen = true;
        server.enqueue(answer);
    }
    NetworkModuleTransport transport(BuiltModule);
    transport.BeginConversation();
    ASSERT_TRUE(transport.Load());
    EXPECT_EQ(transport.FetchPage(server.baseUrl() + "/a", "Ravelkit"), "one");
    EXPECT_EQ(transport.FetchPage(server.baseUrl() + "/b", "Ravelkit"), "two");
    transport.EndConversation();
    EXPECT_EQ(server.connections(), 1);
}

// A module that cannot be loaded: every request fails, and standard error names the
// file and why, once for each try.
struct UnloadableCase {
    std::string name;
    // Puts the module file in the folder; gives its path. It may make the folder the
    // current one, which the test restores.
    std::function<std::filesystem::path(const std::filesystem::path& folder)> place;
    std::string reason;
};

void PrintTo(const UnloadableCase& value, std::ostream* out) {
    *out << value.name;
}

class UnloadableModule : public ::testing::TestWithParam<UnloadableCase> {};

TEST_P(UnloadableModule, FailsTheRequestAndSaysWhichFileAndWhy) {
    const TemporaryFolder folder("network-module");
    const std::filesystem::path currentFolder = std::filesystem::current_path();
    const std::filesystem::path file = GetParam().place(folder.Path());
    NetworkModuleTransport transport(file);
    const std::string expected = "Ravelkit: cannot load the network module " + file.string() + ": ";
    for (int request = 1; request <= 2; ++request) {
        SCOPED_TRACE("request " + std::to_string(request));
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(transport.Load());
        const auto answer = transport.FetchPage("http://127.0.0.1:1/", "Ravelkit");
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, FetchFailure::Unreachable);
        EXPECT_EQ(printed.rfind(expected, 0), 0u) << printed;
        EXPECT_NE(printed.find(GetParam().reason), std::string::npos) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    }
    std::filesystem::current_path(currentFolder);
}

INSTANTIATE_TEST_SUITE_P(
    , UnloadableModule,
    ::testing::Values(
        UnloadableCase{"Missing", [](const std::filesystem::path& folder) { return folder / "ravelkit-network.so"; },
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
                           std::filesystem::create_directory(folder / "ravelkit-network.so");
                           return folder / "ravelkit-network.so";
                       },
                       "no such file"},
        UnloadableCase{"WithoutEntryPoint", [](const std::filesystem::path&) { return ModuleWithoutEntry; },
                       "it has no function ravelkit_network_module"},
        // Its transport, of another layout, would crash the program at its use.
        UnloadableCase{"OfAnotherInterfaceVersion",
                       [](const std::filesystem::path&) { return ModuleOfAnotherInterface; },
                       "it was built for interface version " + std::to_string(NetworkModuleInterfaceVersion + 1) +
                           ", this program needs version " + std::to_string(NetworkModuleInterfaceVersion)},
        // A working module, named from the current folder: the program's folder
        // is such a path when it was found from a relative argv[0].
        UnloadableCase{"NotAFullPath",
                       [](const std::filesystem::path& folder) {
                           CopyModuleInto(folder);
                           std::filesystem::current_path(folder);
                           return BuiltModule.filename();
                       },
                       "not a full path"},
        // A library the module imports, missing beside it (a partial extraction,
        // a quarantine), is not taken from the current folder.
        UnloadableCase{"ImportOnlyInTheCurrentFolder",
                       [](const std::filesystem::path& folder) {
                           std::filesystem::create_directory(folder / "program");
                           std::filesystem::create_directory(folder / "current");
                           const auto module = folder / "program" / ModuleWithImport.filename();
                           std::filesystem::copy_file(ModuleWithImport, module);
                           std::filesystem::copy_file(ModuleImport, folder / "current" / ModuleImport.filename());
                           std::filesystem::current_path(folder / "current");
                           return module;
                       },
                       "Cannot load library"}),
    [](const ::testing::TestParamInfo<UnloadableCase>& info) { return info.param.name; });

// A module that failed to load is tried again at the next request: put in place meanwhile,
// it makes that request.
TEST(NetworkModuleTransport, LoadsAModulePutInPlaceAfterAFailedTry) {
    const TemporaryFolder folder("network-module");
    const std::filesystem::path file = folder.Path() / BuiltModule.filename();
    NetworkModuleTransport transport(file);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(transport.Load());
    EXPECT_EQ(transport.FetchPage("http://127.0.0.1:1/", "Ravelkit"), FetchFailure::Unreachable);
    static_cast<void>(::testing::internal::GetCapturedStderr());
    ASSERT_EQ(CopyModuleInto(folder.Path()), file);
    LoopbackHttpServer server;
    server.enqueue(LoopbackHttpServer::Answer::Ok("answer"));
    EXPECT_TRUE(transport.Load());
    EXPECT_EQ(transport.FetchPage(server.baseUrl() + "/", "Ravelkit"), "answer");
}

}  // namespace
}  // namespace ravelkit
