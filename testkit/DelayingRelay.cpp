/*
 * Relays TCP between local clients and a server port on loopback, adding a fixed delay to every
 * chunk. The constructor binds a listener on a free port and runs Serve on a thread. Serve accepts
 * each client and starts a Relay thread for it, which connects to the server and runs one Pump per
 * direction. Each Pump queues received chunks with a due time and forwards them once due. All
 * threads share m_stopping and check it at least every poll slice, and the destructor joins them
 * all.
 */
#include "DelayingRelay.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>

namespace ravelkit::testing {

namespace {

// The longest any loop waits before checking m_stopping again.
constexpr int PollSliceMs = 10;

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point due) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
    // The result is capped at one slice and never negative, so an overdue chunk is sent without
    // waiting. For example, 35 ms left gives 10 and -5 ms gives 0.
    return static_cast<int>(std::clamp<long long>(left, 0, PollSliceMs));
}

}  // namespace

DelayingRelay::DelayingRelay(int serverPort, std::chrono::milliseconds oneWay)
    : m_serverPort(serverPort), m_oneWay(oneWay) {
    std::tie(m_listener, m_port) = Sockets::BindLoopback(0);
    if (!Sockets::Listen(m_listener, 16)) {
        Sockets::Close(m_listener);
        throw std::runtime_error("delaying relay: listen() failed");
    }
    m_thread = std::thread([this] { Serve(); });
}

// The accept thread is joined first, so m_relays stops growing before the relay threads are joined
// under the lock.
DelayingRelay::~DelayingRelay() {
    m_stopping = true;
    m_thread.join();
    const std::lock_guard lock(m_mutex);
    for (std::thread& relay : m_relays) {
        relay.join();
    }
    Sockets::Close(m_listener);
}

std::string DelayingRelay::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void DelayingRelay::Serve() {
    while (!m_stopping) {
        if (!Sockets::WaitFor(m_listener, false, PollSliceMs)) {
            continue;
        }
        const Sockets::Handle client = Sockets::Accept(m_listener);
        if (client == Sockets::None) {
            continue;
        }
        // Counts every accepted client, including ones whose server connection later fails.
        ++m_connections;
        const std::lock_guard lock(m_mutex);
        m_relays.emplace_back([this, client] { Relay(client); });
    }
}

void DelayingRelay::Relay(Sockets::Handle client) {
    const Sockets::Handle server = Sockets::ConnectLoopback(m_serverPort);
    if (server == Sockets::None) {
        Sockets::Close(client);
        return;
    }
    // The server-to-client direction runs on its own thread with no extra delay. It is joined
    // before either handle is closed.
    std::thread answers([&] { Pump(server, client, std::chrono::milliseconds(0)); });
    // The client's first chunk is delayed by three times oneWay and every later chunk by oneWay.
    // For example, with oneWay at 50 ms a request's first bytes reach the server after 150 ms and
    // each reply chunk arrives after 50 ms.
    Pump(client, server, 2 * m_oneWay);
    answers.join();
    Sockets::Close(server);
    Sockets::Close(client);
}

void DelayingRelay::Pump(Sockets::Handle from, Sockets::Handle to, std::chrono::milliseconds firstExtra) {
    std::deque<std::pair<Clock::time_point, std::string>> pending;
    bool open = true;
    bool first = true;
    // The loop keeps running while chunks are still queued, so data received before the source
    // closed is still forwarded.
    while (!m_stopping && (open || !pending.empty())) {
        const int wait = pending.empty() ? PollSliceMs : MillisecondsUntil(pending.front().first);
        if (open && Sockets::WaitFor(from, false, wait)) {
            char buffer[16384];
            Sockets::Stall stall = Sockets::Stall::Failed;
            const std::ptrdiff_t count = Sockets::Receive(from, buffer, sizeof buffer, stall);
            if (count > 0) {
                const auto due = Clock::now() + m_oneWay + (first ? firstExtra : std::chrono::milliseconds(0));
                first = false;
                pending.emplace_back(due, std::string(buffer, static_cast<std::size_t>(count)));
            } else if (count == 0 || stall == Sockets::Stall::Failed) {
                open = false;
            }
        } else if (!open) {
            // Once the source is closed it is not polled again; the loop sleeps until the next
            // chunk is due instead.
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        }
        while (!pending.empty() && pending.front().first <= Clock::now()) {
            if (!SendAll(to, pending.front().second)) {
                return;
            }
            pending.pop_front();
        }
    }
    // Passes the end of stream on, so the receiving side sees the close.
    Sockets::EndSending(to);
}

// Keeps sending until every byte is out, retrying on a Retry stall. Any other failure, or a stop,
// returns false.
bool DelayingRelay::SendAll(Sockets::Handle to, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size() && !m_stopping) {
        if (!Sockets::WaitFor(to, true, PollSliceMs)) {
            continue;
        }
        Sockets::Stall stall = Sockets::Stall::Failed;
        const std::ptrdiff_t count = Sockets::Send(to, bytes.data() + sent, bytes.size() - sent, stall);
        if (count < 0) {
            if (stall == Sockets::Stall::Retry) {
                continue;
            }
            return false;
        }
        sent += static_cast<std::size_t>(count);
    }
    return sent == bytes.size();
}

}  // namespace ravelkit::testing
