#include "BoxPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "WindowFrame.h"

namespace ravelkit::BoxPlacement {

// The frame is asked for as the wizard's own window asks for it.
void Centre(QWidget& box) {
    const QScreen* screen =
        box.parentWidget() != nullptr ? box.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    WindowFrame::AskBeforeShow(box);
    WindowFrame::PlaceCentred(box, *screen, WindowFrame::Current(box), box.size());
}

}  // namespace ravelkit::BoxPlacement
