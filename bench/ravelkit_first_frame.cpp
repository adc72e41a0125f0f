// The wizard's start-up as its program main (window/Ravelkit.cpp) runs it, step for step,
// with the first-frame probe on the window. Linked to the same window library as the
// program, so that only the probe differs.
#include "FirstFrameProbe.h"
#include "RavelkitApplication.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    ravelkit::ProgramArguments arguments(argc, argv);
    ravelkit::RavelkitApplication application(arguments);
    ravelkit::TForm1 form;
    ravelkit::Form1 = &form;
    ravelkit::bench::FirstFrameProbe probe(form);
    form.show();
    const int status = ravelkit::RavelkitApplication::exec();
    ravelkit::Form1 = nullptr;
    return status;
}
