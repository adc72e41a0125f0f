// A box of a window on the Wayland compositor it is started on (GNOME's mutter, in
// gnome.sh), marked as a modal dialog as the wizard marks its message boxes, but asked to
// mark it twice on each of two showings. mutter ends the connection of a client that asks
// for a second gtk_surface1 of one surface (a protocol error, which ends the program), so
// the program lives to its end only when each surface is marked once. After each showing
// it waits, drawing the box, for a line on standard input: the run's word that the
// compositor has placed the box (over its window, where it was marked). Ends with 0 after
// the second showing, 2 when a window was never drawn.
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTest>
#include <QWidget>

#include "placement/BoxPlacement.h"

namespace {

// Handles events (the box is drawn meanwhile) until a line has come on standard input.
void WaitForTheRunsWord() {
    QEventLoop waiting;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &waiting, &QEventLoop::quit);
    waiting.exec();
    char character = 0;
    while (::read(STDIN_FILENO, &character, 1) == 1 && character != '\n') {
    }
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
        if (!QTest::qWaitForWindowExposed(&box)) {
            return 2;
        }
        WaitForTheRunsWord();
        box.hide();
    }
    return 0;
}
