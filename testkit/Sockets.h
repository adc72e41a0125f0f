#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

// The few socket calls the loopback test servers and raw clients make, the same on POSIX and on
// Windows (Winsock). A socket is a POSIX file descriptor or a Winsock SOCKET held in a
// signed integer; -1 means none on both.
namespace ravelkit::testing::Sockets {

using Handle = std::intptr_t;
constexpr Handle None = -1;

// Outcome of a send or receive that did not move any byte.
enum class Stall { Retry, Failed };

// A TCP socket bound to 127.0.0.1 on `port` (0: a free one the system picks), with the
// port it got. Throws std::runtime_error when that fails.
std::pair<Handle, int> BindLoopback(int port);
bool Listen(Handle socket, int backlog);
// A socket listening on 127.0.0.1 at a port the system picks, with that port, for the
// test server named `who`. Throws std::runtime_error when that fails.
std::pair<Handle, int> ListenOnLoopback(const char* who);
// The next waiting connection, or None.
Handle Accept(Handle listener);
// The next connection that comes within `milliseconds`, or None: for a server's loop that
// looks at its stop flag between short waits.
Handle AcceptWithin(Handle listener, int milliseconds);
void Close(Handle socket);
// Closes with a reset (RST) instead of the orderly end.
void CloseWithReset(Handle socket);
// A socket connected to 127.0.0.1 on `port`, or None when nothing accepts there.
Handle ConnectLoopback(int port);
// Ends the sending side (FIN), keeping the socket open for reading.
void EndSending(Handle socket);

// Waits at most `milliseconds` for the socket to become readable (or, with `forWriting`,
// writable); true when it did.
bool WaitFor(Handle socket, bool forWriting, int milliseconds);

// Received bytes (0 when the peer closed), or -1 with the stall in `stall`.
std::ptrdiff_t Receive(Handle socket, char* buffer, std::size_t size, Stall& stall);
// Sends without blocking and without a signal when the peer has gone: the bytes taken,
// or -1 with the stall in `stall`.
std::ptrdiff_t Send(Handle socket, const char* bytes, std::size_t size, Stall& stall);
// Sends all of `bytes`, waiting in short slices while the socket takes no more, so that a
// peer that stops reading cannot hold the caller once `stopping` is set. True when all
// went out.
bool SendAll(Handle socket, std::string_view bytes, const std::atomic<bool>& stopping);

}  // namespace ravelkit::testing::Sockets
