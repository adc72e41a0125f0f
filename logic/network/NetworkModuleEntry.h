#pragma once

namespace ravelkit {

class HttpTransport;

// The network module's one exported function, which the program looks up by this name once
// it has loaded the module (NetworkModuleTransport). It runs on the GUI thread, before the
// first request's worker thread starts, and makes the library-wide set-up that must not
// run on two threads at once. It gives a transport that the caller owns and deletes, or
// null when the set-up failed. The name carries the version of this contract: a module
// built for another one has no such function and is refused.
inline constexpr const char* NetworkModuleEntryName = "ravelkit_network_module_v1";
using NetworkModuleEntry = HttpTransport* (*)();

}  // namespace ravelkit
