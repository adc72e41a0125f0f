#include "WorkerThreadTransport.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "WindowTestMain.h"
#include "net/HttpTransport.h"

using ravelkit::FetchError;
using ravelkit::FetchFailure;
using ravelkit::FetchResult;
using ravelkit::HttpTransport;
using ravelkit::WorkerThreadTransport;

namespace {

// A transport whose requests run the test's function.
class FunctionTransport final : public HttpTransport {
public:
    using Fetch = std::function<FetchResult(const std::string& url, const std::string& userAgent)>;
    explicit FunctionTransport(Fetch fetch) : m_fetch(std::move(fetch)) {}
    FetchResult FetchPage(const std::string& url, const std::string& userAgent) override {
        return m_fetch(url, userAgent);
    }

private:
    Fetch m_fetch;
};

WorkerThreadTransport Wrapping(FunctionTransport::Fetch fetch, std::function<void()> prepare = {}) {
    return WorkerThreadTransport(std::make_unique<FunctionTransport>(std::move(fetch)), std::move(prepare));
}

bool OnGuiThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

class WorkerThreadTransportTest final : public QObject {
    Q_OBJECT

private slots:
    // The request waits for an event that only the GUI thread's event loop can handle:
    // made on the GUI thread, or with that thread blocked until it ends, it would never
    // end. Its answer comes back as it was given.
    void theGuiThreadHandlesEventsWhileTheRequestRuns() {
        bool requestOnGuiThread = true;
        bool eventOnGuiThread = false;
        auto transport = Wrapping([&](const std::string& url, const std::string& userAgent) {
            requestOnGuiThread = OnGuiThread();
            std::promise<void> handled;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&] {
                    eventOnGuiThread = OnGuiThread();
                    handled.set_value();
                },
                Qt::QueuedConnection);
            handled.get_future().wait();
            return FetchResult(url + " " + userAgent);
        });

        QCOMPARE(transport.FetchPage("http://127.0.0.1:1/a?b=c", "Ravelkit"),
                 FetchResult("http://127.0.0.1:1/a?b=c Ravelkit"));
        QVERIFY(!requestOnGuiThread);
        QVERIFY(eventOnGuiThread);
    }

    // Before each request, on the GUI thread, never inside the request.
    void thePreparationRunsOnTheGuiThreadBeforeEachRequest() {
        std::vector<std::string> order;
        auto transport = Wrapping(
            [&](const std::string&, const std::string&) {
                order.emplace_back(OnGuiThread() ? "request on the GUI thread" : "request");
                return FetchResult("page");
            },
            [&] { order.emplace_back(OnGuiThread() ? "preparation" : "preparation off the GUI thread"); });

        QCOMPARE(transport.FetchPage("http://127.0.0.1:1/", "Ravelkit"), FetchResult("page"));
        QCOMPARE(transport.FetchPage("http://127.0.0.1:1/", "Ravelkit"), FetchResult("page"));

        QCOMPARE(order, (std::vector<std::string>{"preparation", "request", "preparation", "request"}));
    }

    // The caller learns why the request failed, and which proxy refused it.
    void aFailedRequestKeepsWhyItFailed() {
        const FetchError refused{FetchFailure::ProxyRefused, "proxy.example:3128"};
        auto transport = Wrapping([&](const std::string&, const std::string&) { return FetchResult(refused); });
        QCOMPARE(transport.FetchPage("http://127.0.0.1:1/", "Ravelkit"), FetchResult(refused));
    }

    // What leaves the request on the worker is thrown again to the caller on the GUI
    // thread, as it was; the next request runs as any other.
    void anExceptionInTheRequestReachesTheCaller() {
        int requests = 0;
        auto transport = Wrapping([&](const std::string&, const std::string&) -> FetchResult {
            ++requests;
            if (requests == 1) {
                throw std::runtime_error("the request broke");
            }
            if (requests == 2) {
                throw 42;
            }
            return std::string("page");
        });

        try {
            static_cast<void>(transport.FetchPage("http://127.0.0.1:1/", "Ravelkit"));
            QFAIL("no exception reached the caller");
        } catch (const std::runtime_error& error) {
            QCOMPARE(error.what(), "the request broke");
        }
        try {
            static_cast<void>(transport.FetchPage("http://127.0.0.1:1/", "Ravelkit"));
            QFAIL("no exception reached the caller");
        } catch (int thrown) {
            QCOMPARE(thrown, 42);
        }
        QCOMPARE(transport.FetchPage("http://127.0.0.1:1/", "Ravelkit"), FetchResult("page"));
    }
};

RAVELKIT_WINDOW_TEST_MAIN(WorkerThreadTransportTest)
#include "worker_thread_transport_test.moc"
