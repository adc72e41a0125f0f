#pragma once

#include <QCoreApplication>
#include <QEventLoop>

namespace ravelkit {

// Lets Qt handle what is pending (a repaint, a pointer change, input that has come in)
// until nothing is left, within a bound so that a stream of events cannot hold us.
inline void ProcessPendingEvents() {
    constexpr int LongestMilliseconds = 200;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, LongestMilliseconds);
}

}  // namespace ravelkit
