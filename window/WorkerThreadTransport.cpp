/*
 * Runs each request of the wrapped transport on a thread of its own while the GUI thread spins a
 * local event loop. FetchPage then joins that thread and returns its answer or rethrows its
 * exception.
 */
#include "WorkerThreadTransport.h"

#include <QEventLoop>
#include <QMetaObject>
#include <exception>
#include <thread>
#include <utility>

namespace ravelkit {

WorkerThreadTransport::WorkerThreadTransport(std::unique_ptr<HttpTransport> transport, std::function<void()> prepare)
    : m_transport(std::move(transport)), m_prepare(std::move(prepare)) {}

WorkerThreadTransport::~WorkerThreadTransport() = default;

FetchResult WorkerThreadTransport::FetchPage(const std::string& url, const std::string& userAgent) {
    if (m_prepare) {
        m_prepare();
    }
    QEventLoop waiting;
    FetchResult answer = FetchFailure::Unreachable;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            answer = m_transport->FetchPage(url, userAgent);
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued to the loop's thread: a quit posted before exec starts waits in the queue and
        // still ends the loop.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return answer;
}

}  // namespace ravelkit
