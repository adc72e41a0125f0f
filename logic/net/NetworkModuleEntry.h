#pragma once

namespace ravelkit {

class HttpTransport;

// The network module's one exported function, which the program looks up by this name once
// it has loaded the module (NetworkModuleTransport). It runs on the GUI thread, before the
// first request's worker thread starts, and gives a transport that the caller owns and
// deletes (its PrepareOnCallingThread then runs on that thread too), or null when it
// could not be made. The name carries the version of this contract: a module
// built for another one has no such function and is refused.
inline constexpr const char* NetworkModuleEntryName = "ravelkit_network_module_v1";
using NetworkModuleEntry = HttpTransport* (*)();

}  // namespace ravelkit
