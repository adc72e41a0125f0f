// The network module's entry point (NetworkModuleEntry.h): the module's one exported
// function, which gives the program its libcurl client.
#include <new>
#include <type_traits>

#include "CurlTransport.h"
#include "net/NetworkModuleEntry.h"

#if defined(_WIN32)
#define RAVELKIT_NETWORK_MODULE_EXPORT __declspec(dllexport)
#else
#define RAVELKIT_NETWORK_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" RAVELKIT_NETWORK_MODULE_EXPORT ravelkit::HttpTransport* ravelkit_network_module(int programVersion,
                                                                                           int* moduleVersion) {
    *moduleVersion = ravelkit::NetworkModuleInterfaceVersion;
    // A program of another version would use the transport with another layout.
    if (programVersion != ravelkit::NetworkModuleInterfaceVersion) {
        return nullptr;
    }
    // Called once, on the thread that loaded the module (the GUI thread), before any
    // request's worker thread starts: the transport sets libcurl up as it is made.
    return new (std::nothrow) ravelkit::CurlTransport();
}

// The entry point keeps the type the program looks it up with (its name is checked by the
// loader test, which loads this module).
static_assert(std::is_same_v<decltype(&ravelkit_network_module), ravelkit::NetworkModuleEntry>);
