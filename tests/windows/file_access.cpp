// Prints who may use a file, as Windows reports its access list (GetNamedSecurityInfoW):
// one line per entry, "allow|deny SID MASK FLAGS", the SID in its text form. Exits 1 when
// an entry grants anything to Everyone (S-1-1-0), Users (S-1-5-32-545) or Authenticated
// Users (S-1-5-11), 2 when the list cannot be read. The end-to-end runs under Wine ask it
// about the settings file. C functions only, so that it runs without the MinGW runtime's
// DLLs beside it.
#include <windows.h>
// after windows.h, which they build on
#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <cstring>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: file-access.exe PATH\n", stderr);
        return 2;
    }
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status = GetNamedSecurityInfoW(argv[1], SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                               &list, nullptr, &descriptor);
    if (status != ERROR_SUCCESS) {
        std::fprintf(stderr, "cannot read the access list (error %lu)\n", status);
        return 2;
    }
    if (list == nullptr) {
        std::puts("no access list: everyone may use it");
        LocalFree(descriptor);
        return 1;
    }
    int result = 0;
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(list, i, &ace)) {
            result = 2;
            break;
        }
        const ACE_HEADER* header = static_cast<ACE_HEADER*>(ace);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE && header->AceType != ACCESS_DENIED_ACE_TYPE) {
            std::printf("other-type-%u\n", header->AceType);
            continue;
        }
        // The allowing and the denying entry have the same layout.
        const ACCESS_ALLOWED_ACE* entry = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        LPSTR sid = nullptr;
        if (!ConvertSidToStringSidA(const_cast<DWORD*>(&entry->SidStart), &sid)) {
            result = 2;
            break;
        }
        const bool allows = header->AceType == ACCESS_ALLOWED_ACE_TYPE;
        std::printf("%s %s 0x%08lX 0x%02X\n", allows ? "allow" : "deny", sid, entry->Mask, header->AceFlags);
        if (allows && entry->Mask != 0 &&
            (std::strcmp(sid, "S-1-1-0") == 0 || std::strcmp(sid, "S-1-5-32-545") == 0 ||
             std::strcmp(sid, "S-1-5-11") == 0)) {
            result = result == 0 ? 1 : result;
        }
        LocalFree(sid);
    }
    LocalFree(descriptor);
    return result;
}
