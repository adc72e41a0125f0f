// The floor of the start-up figures: an empty Qt Widgets window of the wizard's size,
// fixed, built with the same flags and reporting its first frame through the same probe.
#include <QApplication>
#include <QWidget>

#include "FirstFrameProbe.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(706, 586);
    ravelkit::bench::FirstFrameProbe probe(window);
    window.show();
    return QApplication::exec();
}
