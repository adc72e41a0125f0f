/*
 * Gives the loopback test servers and clients one set of socket functions for POSIX and Winsock. A
 * block per platform supplies the native socket type, error sorting, creation, closing,
 * non-blocking setup and polling, and the shared functions below build on those. Sockets cross the
 * interface as Handle values and go back to native form through ToNative. Failed sends and
 * receives report whether the caller may try again (interrupted or would block) or should give up.
 */
#include "Sockets.h"

#include <stdexcept>
#include <string>

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace ravelkit::testing::Sockets {

namespace {

#ifdef Q_OS_WIN

using Native = SOCKET;
using AddressLength = int;

Native ToNative(Handle socket) {
    return static_cast<Native>(socket);
}

// Winsock works only after WSAStartup; the tests keep it for the whole run.
void EnsureStarted() {
    // call_once runs the start-up once for all threads; if WSAStartup fails, the exception leaves
    // the flag unset, so the next socket tries again.
    static std::once_flag started;
    std::call_once(started, [] {
        WSADATA data{};
        if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) {
            throw std::runtime_error("loopback server: WSAStartup failed");
        }
    });
}

Stall LastStall() {
    const int error = ::WSAGetLastError();
    // Would-block and interrupted calls are worth another try; any other Winsock error counts as
    // failed.
    return error == WSAEWOULDBLOCK || error == WSAEINTR ? Stall::Retry : Stall::Failed;
}

Native NewStreamSocket() {
    // Every socket is made here, so starting Winsock here covers the server and the client side
    // alike.
    EnsureStarted();
    return ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
}

bool IsValid(Native socket) {
    return socket != INVALID_SOCKET;
}

void CloseNative(Native socket) {
    ::closesocket(socket);
}

// A blocking send would wait for the peer to read; the server never blocks. A large send
// buffer lets a big answer go out in a few sends rather than thousands (each send is a
// round trip through Wine's server when the tests run under Wine).
void MakeNonBlocking(Native socket) {
    u_long on = 1;
    ::ioctlsocket(socket, FIONBIO, &on);
    const int sendBuffer = 4 * 1024 * 1024;
    ::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&sendBuffer), sizeof(sendBuffer));
}

int PollNative(pollfd* waiting, int milliseconds) {
    return ::WSAPoll(waiting, 1, milliseconds);
}

#else

using Native = int;
using AddressLength = socklen_t;

Native ToNative(Handle socket) {
    return static_cast<Native>(socket);
}

Stall LastStall() {
    return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK ? Stall::Retry : Stall::Failed;
}

Native NewStreamSocket() {
    // SOCK_CLOEXEC keeps the socket from being inherited by processes the tests start.
    return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

bool IsValid(Native socket) {
    return socket >= 0;
}

void CloseNative(Native socket) {
    ::close(socket);
}

void MakeNonBlocking(Native /*socket*/) {}  // each send asks for MSG_DONTWAIT instead

int PollNative(pollfd* waiting, int milliseconds) {
    return ::poll(waiting, 1, milliseconds);
}

#endif

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

std::pair<Handle, int> BindLoopback(int port) {
    const Native socket = NewStreamSocket();
    if (!IsValid(socket)) {
        throw std::runtime_error("loopback server: socket() failed");
    }
    sockaddr_in address = LoopbackAddress(port);
    AddressLength length = sizeof(address);
    // With port 0 the system chooses the port during bind, so getsockname reads the address back
    // to learn which one it chose.
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Closed before throwing, so a failed bind leaves no socket open.
        CloseNative(socket);
        throw std::runtime_error("loopback server: cannot bind to 127.0.0.1");
    }
    return {static_cast<Handle>(socket), ntohs(address.sin_port)};
}

bool Listen(Handle socket, int backlog) {
    return ::listen(ToNative(socket), backlog) == 0;
}

Handle Accept(Handle listener) {
#ifdef Q_OS_WIN
    const Native client = ::accept(ToNative(listener), nullptr, nullptr);
#else
    // accept4 sets close-on-exec on the new socket in the same call; Winsock's accept takes no
    // such flag.
    const Native client = ::accept4(ToNative(listener), nullptr, nullptr, SOCK_CLOEXEC);
#endif
    if (!IsValid(client)) {
        return None;
    }
    MakeNonBlocking(client);
    return static_cast<Handle>(client);
}

void Close(Handle socket) {
    CloseNative(ToNative(socket));
}

// With a zero linger time the close sends a reset instead of the orderly FIN.
void CloseWithReset(Handle socket) {
    linger option{};
    option.l_onoff = 1;
    option.l_linger = 0;
    ::setsockopt(ToNative(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&option), sizeof(option));
    CloseNative(ToNative(socket));
}

Handle ConnectLoopback(int port) {
    const Native socket = NewStreamSocket();
    if (!IsValid(socket)) {
        return None;
    }
    const sockaddr_in address = LoopbackAddress(port);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        CloseNative(socket);
        return None;
    }
    MakeNonBlocking(socket);
    return static_cast<Handle>(socket);
}

void EndSending(Handle socket) {
#ifdef Q_OS_WIN
    ::shutdown(ToNative(socket), SD_SEND);
#else
    ::shutdown(ToNative(socket), SHUT_WR);
#endif
}

bool WaitFor(Handle socket, bool forWriting, int milliseconds) {
    pollfd waiting{};
    waiting.fd = ToNative(socket);
    waiting.events = forWriting ? POLLOUT : POLLIN;
    // A time out (0) and an error (-1) both count as not ready.
    return PollNative(&waiting, milliseconds) > 0;
}

std::ptrdiff_t Receive(Handle socket, char* buffer, std::size_t size, Stall& stall) {
#ifdef Q_OS_WIN
    const int count = ::recv(ToNative(socket), buffer, static_cast<int>(size), 0);
#else
    const ssize_t count = ::recv(ToNative(socket), buffer, size, 0);
#endif
    if (count < 0) {
        // stall is written only on failure; a return of 0 leaves it as the caller set it.
        stall = LastStall();
    }
    return count;
}

std::ptrdiff_t Send(Handle socket, const char* bytes, std::size_t size, Stall& stall) {
#ifdef Q_OS_WIN
    // Windows raises no signal for a peer that has gone, and the socket does not block.
    const int count = ::send(ToNative(socket), bytes, static_cast<int>(size), 0);
#else
    // MSG_NOSIGNAL: a client that has gone away must not raise SIGPIPE in the test.
    const ssize_t count = ::send(ToNative(socket), bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
#endif
    if (count < 0) {
        stall = LastStall();
    }
    return count;
}

Handle AcceptWithin(Handle listener, int milliseconds) {
    // A listener turns readable when a connection waits, so accept is called only then; with none
    // after `milliseconds`, the result is None.
    return WaitFor(listener, false, milliseconds) ? Accept(listener) : None;
}

std::pair<Handle, int> ListenOnLoopback(const char* who) {
    const auto [socket, port] = BindLoopback(0);
    if (!Listen(socket, 16)) {
        // Closed before the throw so that no bound socket is left behind.
        Close(socket);
        throw std::runtime_error(std::string(who) + ": listen() failed");
    }
    return {socket, port};
}

bool SendAll(Handle socket, std::string_view bytes, const std::atomic<bool>& stopping) {
    constexpr int SliceMs = 10;
    std::size_t sent = 0;
    // Checks stopping before each 10 ms slice, so once it is set the caller waits at most about
    // one more slice; an empty `bytes` returns true at once.
    while (sent < bytes.size() && !stopping) {
        // A false WaitFor, time out or error, only starts another slice.
        if (!WaitFor(socket, true, SliceMs)) {
            continue;
        }
        // Starts as Failed; Send overwrites it whenever it returns -1.
        Stall stall = Stall::Failed;
        const std::ptrdiff_t count = Send(socket, bytes.data() + sent, bytes.size() - sent, stall);
        if (count < 0) {
            if (stall == Stall::Retry) {
                continue;
            }
            return false;
        }
        // A partial send resumes where it stopped: of 100 bytes with 60 taken, the next round
        // sends the remaining 40 from offset 60.
        sent += static_cast<std::size_t>(count);
    }
    // False when stopping cut the loop short before every byte went out.
    return sent == bytes.size();
}

}  // namespace ravelkit::testing::Sockets
