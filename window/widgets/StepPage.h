#pragma once

#include <QFrame>

namespace ravelkit {

// A step page: a part of the window, which assistive technology reads as a panel named
// after its step (AccessibleControls).
class StepPage final : public QFrame {
    Q_OBJECT

public:
    using QFrame::QFrame;
};

}  // namespace ravelkit
