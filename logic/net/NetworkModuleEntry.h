#pragma once

namespace ravelkit {

class HttpTransport;

// The version of what program and module share: this contract, HttpTransport's layout and
// the standard library's types that cross it. Raise it with any change to them; a program
// and a module of different versions refuse each other.
inline constexpr int NetworkModuleInterfaceVersion = 2;

// The network module's one exported function, which the program looks up by this name once
// it has loaded the module (NetworkModuleTransport::Load). The program passes the interface
// version it was built with; the module stores its own in `moduleVersion` and gives a
// transport only when the two are equal, null otherwise or when it could not make one. The
// transport is the caller's to delete. It is called once, where the module was loaded and
// before any request; whatever the module must set up once per process (libcurl's global
// set-up) is done by then. A module of the contract before this one, whose entry point
// took nothing, had another name and is refused for lacking this one.
inline constexpr const char* NetworkModuleEntryName = "ravelkit_network_module";
using NetworkModuleEntry = HttpTransport* (*)(int programVersion, int* moduleVersion);

}  // namespace ravelkit
