#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QLibrary;

namespace ravelkit {

// libcurl, loaded when the first request needs it rather than linked into the program:
// linked, it and the two dozen libraries it brings (TLS, Kerberos, LDAP, SSH ...) would
// be loaded, relocated and started before the window opens, whether the user ever
// creates an account or not. The program uses only libcurl's headers; the functions it
// calls are looked up here, once, by the first caller of Functions().
class CurlLibrary final {
public:
    // The libcurl functions the transport calls, with libcurl's own signatures.
    struct FunctionTable {
        decltype(&curl_global_init) globalInit = nullptr;
        decltype(&curl_easy_init) easyInit = nullptr;
        decltype(&curl_easy_setopt) easySetopt = nullptr;
        decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
        decltype(&curl_easy_cleanup) easyCleanup = nullptr;
        decltype(&curl_slist_append) slistAppend = nullptr;
        decltype(&curl_slist_free_all) slistFreeAll = nullptr;
        decltype(&curl_multi_init) multiInit = nullptr;
        decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
        decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
        decltype(&curl_multi_perform) multiPerform = nullptr;
        decltype(&curl_multi_poll) multiPoll = nullptr;
        decltype(&curl_multi_info_read) multiInfoRead = nullptr;
        decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    };

    // A shared library as QLibrary looks for it: the name without suffix ("curl" with
    // version 4 is libcurl.so.4 on Linux, "libcurl-4" is libcurl-4.dll on Windows) and its
    // major version, or -1 for none (QLibrary ignores it on Windows).
    struct LibraryFile {
        std::string name;
        int version = -1;
    };

    // Tries the files in order; the first that loads and has every function is used.
    explicit CurlLibrary(std::vector<LibraryFile> candidates);
    ~CurlLibrary();
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    // The system's libcurl, one for the whole program.
    static CurlLibrary& System();
    // Where the system keeps libcurl under its usual names.
    static std::vector<LibraryFile> SystemFiles();

    // Loads the library and runs its global initialisation on the first call, from any
    // thread; null, then and on every later call, when no candidate could be loaded, one
    // of the functions is missing or libcurl would not initialise.
    const FunctionTable* Functions();

private:
    void Load();
    bool LoadFrom(const LibraryFile& file);

    std::vector<LibraryFile> m_candidates;
    std::once_flag m_loaded;
    std::unique_ptr<QLibrary> m_library;
    std::optional<FunctionTable> m_functions;
};

}  // namespace ravelkit
