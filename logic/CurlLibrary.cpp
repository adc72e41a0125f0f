#include "CurlLibrary.h"

#include <QLibrary>
#include <QString>
#include <QtGlobal>
#include <utility>

namespace ravelkit {

namespace {

// Looks one function up by its name and gives it the type of libcurl's declaration.
template <typename Function>
bool Resolve(QLibrary& library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

bool ResolveAll(QLibrary& library, CurlLibrary::FunctionTable& table) {
    return Resolve(library, "curl_global_init", table.globalInit) &&
           Resolve(library, "curl_easy_init", table.easyInit) &&
           Resolve(library, "curl_easy_setopt", table.easySetopt) &&
           Resolve(library, "curl_easy_getinfo", table.easyGetinfo) &&
           Resolve(library, "curl_easy_cleanup", table.easyCleanup) &&
           Resolve(library, "curl_slist_append", table.slistAppend) &&
           Resolve(library, "curl_slist_free_all", table.slistFreeAll) &&
           Resolve(library, "curl_multi_init", table.multiInit) &&
           Resolve(library, "curl_multi_add_handle", table.multiAddHandle) &&
           Resolve(library, "curl_multi_remove_handle", table.multiRemoveHandle) &&
           Resolve(library, "curl_multi_perform", table.multiPerform) &&
           Resolve(library, "curl_multi_poll", table.multiPoll) &&
           Resolve(library, "curl_multi_info_read", table.multiInfoRead) &&
           Resolve(library, "curl_multi_cleanup", table.multiCleanup);
}

}  // namespace

CurlLibrary::CurlLibrary(std::vector<LibraryFile> candidates) : m_candidates(std::move(candidates)) {}

// The library stays loaded until the process ends: QLibrary unloads only when asked.
CurlLibrary::~CurlLibrary() = default;

CurlLibrary& CurlLibrary::System() {
    static CurlLibrary system(SystemFiles());
    return system;
}

std::vector<CurlLibrary::LibraryFile> CurlLibrary::SystemFiles() {
#if defined(Q_OS_WIN)
    // Builds of curl for Windows name the library differently: curl's own and vcpkg's
    // libcurl.dll, MSYS2's libcurl-4.dll, curl's MinGW builds libcurl-x64.dll.
    return {{"libcurl", -1}, {"libcurl-4", -1}, {"libcurl-x64", -1}};
#else
    // The soname of libcurl since 7.16: libcurl.so.4, libcurl.4.dylib.
    return {{"curl", 4}};
#endif
}

const CurlLibrary::FunctionTable* CurlLibrary::Functions() {
    std::call_once(m_loaded, [this] { Load(); });
    return m_functions ? &*m_functions : nullptr;
}

void CurlLibrary::Load() {
    for (const LibraryFile& file : m_candidates) {
        if (LoadFrom(file)) {
            return;
        }
    }
    qWarning("libcurl could not be loaded: no request can be made");
}

bool CurlLibrary::LoadFrom(const LibraryFile& file) {
    auto library = std::make_unique<QLibrary>(QString::fromStdString(file.name), file.version);
    if (!library->load()) {
        return false;
    }
    // A library that is not libcurl, or not a usable one, stays loaded but unused:
    // unloading code whose constructors (or whose initialisation) have run is not safe.
    FunctionTable table;
    if (!ResolveAll(*library, table) || table.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        return false;
    }
    m_library = std::move(library);
    m_functions = table;
    return true;
}

}  // namespace ravelkit
