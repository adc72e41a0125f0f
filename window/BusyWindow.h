#pragma once

#include <QCursor>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "WizardWindow.h"

class QObject;
class QWidget;

namespace ravelkit {

class PictureButton;

// The window busy for as long as the object lives: the one place that blocks its input,
// disables its controls and shows the hourglass.
//
// Clicks, keys and the close request reach the window as input events, which are dropped.
// The presses of assistive technology come without one: Qt refuses them on a disabled
// control, so every control that takes clicks is disabled meanwhile (a disabled picture or
// link looks the same, and shows the window's pointer). The hourglass is the window's
// pointer, and that of each of its controls that has a pointer of its own (the text
// fields' I-beam), so that it shows over the whole window; the window's message boxes
// keep theirs and take their input. At the end everything is as it was, and `ended` runs
// (the window gives the focus, which a disabled button loses, back to the page).
class BusyWindow final : public BusyScope {
public:
    BusyWindow(QWidget& window, std::function<void()> ended);
    ~BusyWindow() override;
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QWidget& m_window;
    std::function<void()> m_ended;
    std::unique_ptr<QObject> m_dropInput;
    std::vector<QPointer<PictureButton>> m_disabled;
    // The controls whose own pointer the hourglass covers, with that pointer.
    std::vector<std::pair<QPointer<QWidget>, QCursor>> m_ownPointers;
};

}  // namespace ravelkit
