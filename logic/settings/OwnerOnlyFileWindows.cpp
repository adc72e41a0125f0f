// Windows: the file made with an access list for the current user alone, given as it is
// created (CreateFileW with a security descriptor), so that there is no moment in which
// others may open it, and renamed over the old file with MoveFileExW. The rename keeps
// the new file's own access list; ReplaceFileW would carry the old file's over to it. A
// temporary file that a crash left between its making and its rename, with the password
// in it, is removed at the next load.
#include "OwnerOnlyFile.h"

#include <optional>
#include <string>

#include "OwnerOnlySecurityWindows.h"

// windows.h first (in the header above), then what builds on it.
#include <aclapi.h>

namespace ravelkit {

namespace {

class Handle final {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    bool Close() {
        const bool closed = !IsOpen() || CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

// All of `bytes`, then to disk.
bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 1u << 20 ? 1u << 20 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return FlushFileBuffers(file) != 0;
}

// A file the user may write in a folder the user may not: its access list replaced by
// the owner-only one, then its content. Refused when the access list cannot be given
// (the file is another user's, say).
bool WriteInPlace(const std::filesystem::path& path, std::string_view bytes, const OwnerOnlySecurity& security) {
    Handle file(CreateFileW(path.c_str(), GENERIC_WRITE | WRITE_DAC, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    PACL accessList = security.AccessList();
    if (!file.IsOpen() || accessList == nullptr ||
        SetSecurityInfo(file.Get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                        nullptr, nullptr, accessList, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    return WriteAll(file.Get(), bytes) && SetEndOfFile(file.Get()) && file.Close();
}

// The temporary file's name: beside the target, with this process's id and a number, so
// that two wizards saving at once never meet, and a leftover is known as one.
std::wstring TemporaryName(const std::filesystem::path& path, DWORD process, int number) {
    return path.native() + L"." + std::to_wstring(process) + L"." + std::to_wstring(number) + L".tmp";
}

// The process id of a temporary name for `path` (TemporaryName), or nothing for any other
// name.
std::optional<DWORD> TemporaryNameProcess(const std::wstring& name, const std::wstring& target) {
    const std::wstring suffix = L".tmp";
    if (name.size() <= target.size() + suffix.size() + 1 || name.compare(0, target.size() + 1, target + L".") != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return std::nullopt;
    }
    const std::wstring middle = name.substr(target.size() + 1, name.size() - target.size() - 1 - suffix.size());
    const std::size_t dot = middle.find(L'.');
    const auto digits = [](const std::wstring& text) {
        return !text.empty() && text.size() <= 10 && text.find_first_not_of(L"0123456789") == std::wstring::npos;
    };
    if (dot == std::wstring::npos || !digits(middle.substr(0, dot)) || !digits(middle.substr(dot + 1))) {
        return std::nullopt;
    }
    const unsigned long long process = std::stoull(middle.substr(0, dot));
    return process > MAXDWORD ? std::nullopt : std::optional<DWORD>(static_cast<DWORD>(process));
}

// Whether another process of that id runs: its save may be under way.
bool AnotherProcessRuns(DWORD process) {
    if (process == GetCurrentProcessId()) {
        return false;
    }
    const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (handle == nullptr) {
        return false;
    }
    DWORD exitCode = 0;
    const bool running = GetExitCodeProcess(handle, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(handle);
    return running;
}

// Renames the written file over the target. A virus scanner, an indexer or a backup that
// holds the target open for a moment fails the rename with a sharing violation (or with
// access denied, while it deletes or replaces a file), so it is tried again for about a
// second before the save fails.
bool MoveOver(const std::wstring& temporary, const std::filesystem::path& path) {
    constexpr int Tries = 20;
    constexpr DWORD PauseMilliseconds = 50;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        const DWORD error = GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) || attempt == Tries) {
            return false;
        }
        Sleep(PauseMilliseconds);
    }
}

}  // namespace

void RemoveLeftoverTemporaryFiles(const std::filesystem::path& path) {
    const std::wstring target = path.filename().native();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((path.native() + L".*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::optional<DWORD> process = TemporaryNameProcess(found.cFileName, target);
        if (process && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && !AnotherProcessRuns(*process)) {
            DeleteFileW((path.parent_path() / found.cFileName).c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

bool ReplaceOwnerOnlyFile(const std::filesystem::path& path, std::string_view bytes) {
    std::optional<OwnerOnlySecurity> security = OwnerOnlySecurity::ForCurrentUser(OwnerOnlySecurity::Object::File);
    if (!security) {
        return false;  // no file rather than one that others may read
    }
    // A name of this process's own beside the target; one left by a crash is passed over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring temporary = TemporaryName(path, GetCurrentProcessId(), attempt);
        Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, security->Attributes(), CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsOpen()) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                continue;
            }
            return error == ERROR_ACCESS_DENIED && WriteInPlace(path, bytes, *security);
        }
        const bool written = WriteAll(file.Get(), bytes) && file.Close();
        if (written && MoveOver(temporary, path)) {
            return true;
        }
        file.Close();
        DeleteFileW(temporary.c_str());
        return false;
    }
    return false;
}

}  // namespace ravelkit
