#include "ControlPress.h"

#include <QApplication>
#include <QWidget>

#include "BusyInputFilter.h"
#include "ClickLabel.h"
#include "PictureBox.h"

namespace ravelkit {

namespace {

// A modal message box of ours, or the busy state of a request, holds the window: the
// mouse cannot reach it then, and neither may anything else.
bool WindowIsHeld(const QWidget& window) {
    const QWidget* modal = QApplication::activeModalWidget();
    return BusyInputFilter::IsDropping(window) || (modal != nullptr && modal != &window);
}

}  // namespace

bool PressControl(QWidget& control) {
    if (WindowIsHeld(*control.window())) {
        return false;
    }
    if (auto* picture = qobject_cast<PictureBox*>(&control)) {
        return picture->activate();
    }
    if (auto* label = qobject_cast<ClickLabel*>(&control)) {
        return label->activate();
    }
    return false;
}

}  // namespace ravelkit
