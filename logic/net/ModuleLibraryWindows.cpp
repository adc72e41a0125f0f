// Windows: LoadLibraryExW with a search limited to the library's own folder and System32.
// QLibrary cannot be given these flags: it loads with LoadLibraryW, whose search for the
// library's imports goes on to the current folder and PATH, where a file missing beside the
// program (a partial extraction, a quarantine) would be taken from whatever lies there.
#include "ModuleLibrary.h"

#include <windows.h>

#include <string>

#include "settings/NativePaths.h"

namespace ravelkit {

namespace {

// Windows' text for an error code, without its line break.
QString SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = length == 0 ? QStringLiteral("error %1").arg(error) : QString::fromWCharArray(text, length);
    LocalFree(text);
    return message.trimmed();
}

}  // namespace

ModuleFunction LoadModuleFunction(const std::filesystem::path& file, const char* name, QString& failure) {
    // No box from Windows about a missing import: the failure is reported as a value.
    DWORD oldMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
    // Windows binds a library's imports as it loads it; the module is never unloaded.
    HMODULE library =
        LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    const DWORD error = GetLastError();
    SetThreadErrorMode(oldMode, nullptr);
    if (library == nullptr) {
        failure = QStringLiteral("Cannot load library %1: %2").arg(ToQString(file), SystemMessage(error));
        return nullptr;
    }
    // GetProcAddress gives the address as a function of another type, which the caller casts
    // to the entry point's.
    const auto function = reinterpret_cast<ModuleFunction>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    if (function == nullptr) {
        failure = QStringLiteral("it has no function %1").arg(QLatin1String(name));
    }
    return function;
}

}  // namespace ravelkit
