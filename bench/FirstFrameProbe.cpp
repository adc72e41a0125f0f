#include "FirstFrameProbe.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace ravelkit::bench {

namespace {

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The process's peak resident set so far (VmHWM, in kB); -1 when it cannot be read.
long long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atoll(line.c_str() + 6);
        }
    }
    return -1;
}

// User and system time of every thread of the process so far, in microseconds.
long long CpuMicroseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto micros = [](const timeval& time) {
        return static_cast<long long>(time.tv_sec) * 1000000 + time.tv_usec;
    };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

[[noreturn]] void ReportAndEnd() {
    const long long paintedAt = MonotonicNanoseconds();
    char line[160];
    const int length = std::snprintf(line, sizeof(line), "first_frame_ns=%lld peak_rss_kb=%lld cpu_us=%lld\n",
                                     paintedAt, PeakResidentKilobytes(), CpuMicroseconds());
    if (length > 0 && ::write(STDOUT_FILENO, line, static_cast<std::size_t>(length)) != length) {
        _exit(1);
    }
    // No teardown: the figure ends at the first frame.
    _exit(0);
}

}  // namespace

FirstFrameProbe::FirstFrameProbe(QWidget& window) : m_window(window) {
    m_window.installEventFilter(this);
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!m_painted && watched == &m_window && event->type() == QEvent::Paint) {
        m_painted = true;
        // The paint event is delivered while the frame is being drawn: the report waits
        // until the event loop runs again, after every child has painted and the frame
        // has been flushed to the display.
        QMetaObject::invokeMethod(
            this, [] { ReportAndEnd(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ravelkit::bench
