// The program: the application titled "Ravelkit" with its one window. It reads no
// command line, and hands Qt none.
#include <csignal>

#include "RavelkitApplication.h"
#include "Unit1.h"

int main(int argc, char** argv) {
#ifdef SIGPIPE
    // A write to a connection the other side has closed (libcurl's TLS layer writes with
    // write(), and is told to use no signals) must fail with EPIPE, not end the program.
    // Windows has no such signal.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    ravelkit::ProgramArguments arguments(argc, argv);
    ravelkit::RavelkitApplication application(arguments);
    ravelkit::TForm1 form(ravelkit::TForm1::SettingsDirectory(), ravelkit::TForm1::DesktopHttpTransport());
    ravelkit::Form1 = &form;
    form.show();  // FormShow loads the settings and enters step 1
    const int status = ravelkit::RavelkitApplication::exec();
    ravelkit::Form1 = nullptr;
    return status;
}
