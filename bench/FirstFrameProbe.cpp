// Linked into each program whose start-up scripts/bench.sh measures: the wizard (its own
// main, window/Ravelkit.cpp) and Qt's example wizards (their own main.cpp). It hooks
// into the application object's construction and ends the process at the first frame
// any window paints, so that the time from start to exit that hyperfine measures is the
// time to the first painted frame. Just before it ends the process it appends one line
//   <program> <peak resident memory so far (VmHWM), kB> <shared libraries mapped>
// to the file named by RAVELKIT_FIRST_FRAME_LOG, when that is set, and, when
// RAVELKIT_FIRST_FRAME_FILES is set, the files the process has mapped to that file, one
// a line (what a cold start has to read from disk).
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace {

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

// The files the process has mapped (the path, everything after the fifth column).
std::set<std::string> MappedFiles() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        std::size_t at = 0;
        for (int column = 0; column < 5 && at != std::string::npos; ++column) {
            at = line.find_first_not_of(' ', line.find(' ', at));
        }
        if (at != std::string::npos && line[at] == '/') {
            files.insert(line.substr(at));
        }
    }
    return files;
}

[[noreturn]] void ReportAndEnd() {
    const long long peak = PeakResidentKilobytes();
    const std::set<std::string> files = MappedFiles();
    int libraries = 0;
    for (const std::string& path : files) {
        libraries += path.find(".so") != std::string::npos ? 1 : 0;
    }
    if (const char* log = std::getenv("RAVELKIT_FIRST_FRAME_LOG"); log != nullptr) {
        if (std::FILE* file = std::fopen(log, "a"); file != nullptr) {
            std::fprintf(file, "%s %lld %d\n", program_invocation_short_name, peak, libraries);
            std::fclose(file);
        }
    }
    if (const char* list = std::getenv("RAVELKIT_FIRST_FRAME_FILES"); list != nullptr) {
        if (std::FILE* file = std::fopen(list, "w"); file != nullptr) {
            for (const std::string& path : files) {
                std::fprintf(file, "%s\n", path.c_str());
            }
            std::fclose(file);
        }
    }
    // No teardown: the figure ends at the first frame.
    _exit(peak > 0 ? 0 : 1);
}

class FirstFrameProbe final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            m_painted = true;
            // The window's paint event comes first while the frame is drawn: the report
            // waits until the event loop runs again, after every child has painted and
            // the frame has been flushed to the display.
            QMetaObject::invokeMethod(
                this, [] { ReportAndEnd(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

void InstallFirstFrameProbe() {
    QCoreApplication::instance()->installEventFilter(new FirstFrameProbe(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstFrameProbe)
