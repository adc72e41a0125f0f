#pragma once

#include <QObject>

class QWidget;

namespace ravelkit::bench {

// Ends a start-up benchmark program at its first painted frame. When `window` has
// received its first paint event and the painted frame has been handed to the display,
// it writes one line to standard output,
//   first_frame_ns=<CLOCK_MONOTONIC in ns> peak_rss_kb=<VmHWM of the process> cpu_us=<its CPU time>
// and ends the process at once, so that nothing after the first frame is counted.
class FirstFrameProbe final : public QObject {
public:
    explicit FirstFrameProbe(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    bool m_painted = false;
};

}  // namespace ravelkit::bench
