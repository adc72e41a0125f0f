// Windows: the file made with an access list for the current user alone, given as it is
// created (CreateFileW with a security descriptor), so that there is no moment in which
// others may open it, and renamed over the old file with MoveFileExW. The rename keeps
// the new file's own access list; ReplaceFileW would carry the old file's over to it.
#include "OwnerOnlyFile.h"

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

}  // namespace

bool ReplaceOwnerOnlyFile(const std::filesystem::path& path, std::string_view bytes) {
    std::optional<OwnerOnlySecurity> security = OwnerOnlySecurity::ForCurrentUser(OwnerOnlySecurity::Object::File);
    if (!security) {
        return false;  // no file rather than one that others may read
    }
    // A name of this process's own beside the target; one left by a crash is passed over.
    const std::wstring stem = path.native() + L"." + std::to_wstring(GetCurrentProcessId()) + L".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring temporary = stem + std::to_wstring(attempt) + L".tmp";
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
        if (written &&
            MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        file.Close();
        DeleteFileW(temporary.c_str());
        return false;
    }
    return false;
}

}  // namespace ravelkit
