// Prints the target of a shortcut (.lnk), as the shell reads it (IShellLinkW::GetPath).
// The end-to-end run under Wine asks it where the Start-menu entry
// of the installed program leads. C functions and COM only, so that it runs without the
// MinGW runtime's DLLs beside it.
#include <windows.h>
// after windows.h, which they build on
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: link-target.exe FILE.lnk\n", stderr);
        return 2;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::fputs("COM did not start\n", stderr);
        return 2;
    }
    int result = 1;
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    wchar_t target[MAX_PATH] = L"";
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(argv[1], STGM_READ)) && SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0))) {
        char text[MAX_PATH * 3] = "";
        WideCharToMultiByte(CP_UTF8, 0, target, -1, text, sizeof text, nullptr, nullptr);
        std::printf("%s\n", text);
        result = 0;
    } else {
        std::fputs("cannot read the shortcut\n", stderr);
    }
    if (file != nullptr) {
        file->Release();
    }
    if (link != nullptr) {
        link->Release();
    }
    CoUninitialize();
    return result;
}
