// A network module built for another interface version than the program's: what an
// upgrade that replaces the module under a program still running, or an old module left
// beside a new program, looks like to the loader. It names its version and, whatever the
// program's, gives back an object that is no transport of the program's layout: using it,
// or deleting it, would crash the program, so the loader must check the version itself.
#include "net/NetworkModuleEntry.h"

#if defined(_WIN32)
#define TEST_MODULE_EXPORT __declspec(dllexport)
#else
#define TEST_MODULE_EXPORT __attribute__((visibility("default")))
#endif

namespace {

constexpr int OtherInterfaceVersion = ravelkit::NetworkModuleInterfaceVersion + 1;

// Where the other version's transport would begin: no table of virtual functions.
alignas(16) unsigned char OtherLayoutTransport[64] = {};

}  // namespace

extern "C" TEST_MODULE_EXPORT ravelkit::HttpTransport* ravelkit_network_module(int, int* moduleVersion) {
    *moduleVersion = OtherInterfaceVersion;
    return reinterpret_cast<ravelkit::HttpTransport*>(OtherLayoutTransport);
}
