// Holds a file open without sharing it, as a virus scanner, an indexer or a backup does for
// a moment: hold-file.exe PATH MILLISECONDS. Once the file is open it makes PATH.held, so
// that the caller knows; it closes the file after MILLISECONDS and exits 0, or 2 when the
// file cannot be opened. C functions only, so that it runs without the MinGW runtime's DLLs.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fputs("usage: hold-file.exe PATH MILLISECONDS\n", stderr);
        return 2;
    }
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open the file (error %lu)\n", GetLastError());
        return 2;
    }
    wchar_t marker[MAX_PATH + 8];
    std::swprintf(marker, MAX_PATH + 8, L"%ls.held", argv[1]);
    const HANDLE held = CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(held);
    Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
    CloseHandle(file);
    return 0;
}
