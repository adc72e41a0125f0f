#pragma once

namespace ravelkit {

class HttpTransport;

// The network module's one exported function, which the program looks up by this name once
// it has loaded the module (NetworkModuleTransport::Load). It is called once, where the
// module was loaded and before any request, and gives a transport that the caller owns and
// deletes, or null when it could not be made; whatever the module must set up once per
// process (libcurl's global set-up) is done by then. The name carries the version of this
// contract: a module built for another one has no such function and is refused.
inline constexpr const char* NetworkModuleEntryName = "ravelkit_network_module_v1";
using NetworkModuleEntry = HttpTransport* (*)();

}  // namespace ravelkit
