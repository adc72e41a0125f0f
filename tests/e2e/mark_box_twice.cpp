// A box of a window on the Wayland compositor it is started on (GNOME's mutter, in
// gnome.sh), marked as a modal dialog as the wizard marks its message boxes, but asked to
// mark it twice on each of two showings. mutter ends the connection of a client that asks
// for a second gtk_surface1 of one surface (a protocol error, which ends the program), so
// the program lives to its end only when each surface is marked once; the compositor
// placing the box over its window each time shows that the second showing's new surface
// was marked too. Ends with 0 when every window it showed was drawn, 2 when one was not.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include "placement/BoxPlacement.h"

namespace {

// A window shown and drawn after the box was marked: the compositor has handled the
// marking requests before it, so that a protocol error in them would have ended the
// connection by now.
bool CompositorHasCaughtUp() {
    QWidget probe;
    probe.resize(120, 80);
    probe.show();
    return QTest::qWaitForWindowExposed(&probe);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(400, 300);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 2;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Ravelkit"), QStringLiteral("A box marked twice"),
                    QMessageBox::Ok, &window);
    box.setWindowModality(Qt::ApplicationModal);
    for (int showing = 1; showing <= 2; ++showing) {
        box.show();
        ravelkit::BoxPlacement::MarkModal(box);
        ravelkit::BoxPlacement::MarkModal(box);
        if (!QTest::qWaitForWindowExposed(&box) || !CompositorHasCaughtUp()) {
            return 2;
        }
        box.hide();
    }
    return 0;
}
