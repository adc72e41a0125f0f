// Windows: the settings file's save where Windows gets in its way. A file held open for a
// moment by another process (a virus scanner, an indexer, a backup) fails the rename over
// it at once, so the save tries again for about a second; a temporary file that a crash
// left, holding the password, is removed at the next load. The other process is
// hold-file.exe (tests/windows/hold_file.cpp), which opens the file without sharing it.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "FileContents.h"
#include "TemporaryFolder.h"
#include "settings/OwnerOnlyFile.h"
#include "settings/SettingsFile.h"

namespace ravelkit {
namespace {

namespace fs = std::filesystem;
using ravelkit::testing::FolderEntries;
using ravelkit::testing::ReadWholeFile;
using ravelkit::testing::WriteWholeFile;

const fs::path HoldFile = fs::absolute(RAVELKIT_HOLD_FILE);

// hold-file.exe holding `file` for `milliseconds`, started and holding it; waited for and
// checked when it goes.
class HeldFile final {
public:
    HeldFile(const fs::path& file, int milliseconds) : m_marker(file.native() + L".held") {
        std::wstring command =
            L"\"" + HoldFile.native() + L"\" \"" + file.native() + L"\" " + std::to_wstring(milliseconds);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        EXPECT_TRUE(
            CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_process))
            << "error " << GetLastError();
        for (int waited = 0; !fs::exists(m_marker) && waited < 200; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));  // Wine starts a program slowly
        }
        EXPECT_TRUE(fs::exists(m_marker)) << "hold-file.exe did not take the file";
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile() {
        EXPECT_EQ(WaitForSingleObject(m_process.hProcess, 30000), WAIT_OBJECT_0);
        DWORD exitCode = 1;
        GetExitCodeProcess(m_process.hProcess, &exitCode);
        EXPECT_EQ(exitCode, 0u);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
        fs::remove(m_marker);
    }

    DWORD ProcessId() const { return m_process.dwProcessId; }

private:
    fs::path m_marker;
    PROCESS_INFORMATION m_process{};
};

class SaveFaults : public ::testing::Test {
protected:
    ravelkit::testing::TemporaryFolder m_folder{"ravelkit-save-faults"};
    fs::path m_file = m_folder.Path() / SettingsFile::FileName;
};

// The target held while the save renames over it: for a moment the save waits and
// succeeds; for longer than it waits the save fails and the old file stays whole. Either
// way no temporary file is left.
struct HoldCase {
    const char* name;
    int milliseconds;
    bool saved;
};

class HeldTarget : public SaveFaults, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HeldTarget, TheSaveWaitsForAMoment) {
    WriteWholeFile(m_file, "old\r\n");
    {
        const HeldFile held(m_file, GetParam().milliseconds);
        EXPECT_EQ(ReplaceOwnerOnlyFile(m_file, "new\r\n"), GetParam().saved);
    }
    EXPECT_EQ(ReadWholeFile(m_file), GetParam().saved ? "new\r\n" : "old\r\n");
    EXPECT_EQ(FolderEntries(m_folder.Path()), std::set<std::string>{SettingsFile::FileName});
}

INSTANTIATE_TEST_SUITE_P(, HeldTarget,
                         ::testing::Values(HoldCase{"ForAMoment", 300, true}, HoldCase{"ForLong", 2000, false}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// What crashed saves left is removed at the load; a save under way in another running
// process, and every other file, is left alone.
TEST_F(SaveFaults, TheLoadRemovesTheTemporaryFilesOfSavesThatNeverFinished) {
    WriteWholeFile(m_file, "Abc_9\r\nsecret\r\n1\r\n2\r\njo@example.com\r\n");
    DWORD endedProcess = 0;
    {
        const HeldFile ended(m_file, 0);
        endedProcess = ended.ProcessId();
    }
    const fs::path other = m_folder.Path() / "other.txt";
    WriteWholeFile(other, "");
    const HeldFile running(other, 2000);
    const std::wstring stem = m_file.native() + L".";
    const std::set<std::wstring> leftovers{stem + std::to_wstring(endedProcess) + L".0.tmp",
                                           stem + std::to_wstring(GetCurrentProcessId()) + L".7.tmp"};
    const std::set<std::wstring> kept{stem + std::to_wstring(running.ProcessId()) + L".0.tmp",
                                      stem + L"bak",
                                      stem + L"12.tmp",
                                      stem + L"x.0.tmp",
                                      stem + L"12.0.tmp.keep",
                                      (m_folder.Path() / L"other.ini.12.0.tmp").native()};
    for (const auto& names : {leftovers, kept}) {
        for (const std::wstring& name : names) {
            WriteWholeFile(name, "Abc_9\r\nsecret\r\n");
        }
    }
    WizardSettings settings;
    EXPECT_TRUE(SettingsFile(m_folder.Path()).Load(settings));
    EXPECT_EQ(settings.Password, "secret");
    for (const std::wstring& name : leftovers) {
        EXPECT_FALSE(fs::exists(name)) << fs::path(name).filename().string();
    }
    for (const std::wstring& name : kept) {
        EXPECT_TRUE(fs::exists(name)) << fs::path(name).filename().string();
    }
}

}  // namespace
}  // namespace ravelkit
