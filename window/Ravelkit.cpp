// The program: the application titled "Ravelkit" with its one window. It reads no
// command line, and hands Qt none. Here the program is put together: the form, the adapter
// through which the wizard logic drives it, the HTTP client and the settings folder chosen
// for this run, and the wizard made of them and attached to the form.
#include <QCoreApplication>
#include <csignal>
#include <filesystem>
#include <memory>
#include <utility>

#include "InstalledBuild.h"
#include "LibrarySearch.h"
#include "ProgramEnvironment.h"
#include "QtWizardWindow.h"
#include "RavelkitApplication.h"
#include "WithheldLinks.h"
#include "Wizard.h"
#include "WorkerThreadTransport.h"
#include "form/Unit1.h"
#include "net/NetworkModuleTransport.h"
#include "settings/NativePaths.h"
#include "settings/SettingsLocation.h"

namespace {

std::filesystem::path ProgramDirectory() {
    return ravelkit::FromQString(QCoreApplication::applicationDirPath());
}

// Decided once, as the wizard is made, and kept for the run: the file that was read is
// the file that is written, even when a ravelkit.ini appears beside the program or its
// folder stops taking new files while the wizard runs (an account loaded from one place
// is never saved to another), and the folder is probed once, not at every save. It may
// make the per-user folder.
std::filesystem::path SettingsDirectory() {
    return ravelkit::LocateSettingsFolder({ProgramDirectory(), ravelkit::PerUserSettingsFolder()},
                                          ravelkit::InstalledBuild);
}

// The network module lies in the program's own installed place, found from the program's
// folder: loaded by its full path at the first request, on the GUI thread, before that
// request's worker thread starts (libcurl is set up as the module makes its transport).
// Each request runs on a worker thread while the window keeps painting.
std::unique_ptr<ravelkit::HttpTransport> DesktopHttpTransport() {
    auto module = std::make_unique<ravelkit::NetworkModuleTransport>(
        (ProgramDirectory() / ravelkit::NetworkModulePath).lexically_normal());
    ravelkit::NetworkModuleTransport& loader = *module;
    // A module that cannot be loaded is that request's failure, which FetchPage gives.
    return std::make_unique<ravelkit::WorkerThreadTransport>(std::move(module),
                                                             [&loader] { static_cast<void>(loader.Load()); });
}

}  // namespace

int main(int argc, char** argv) {
    ravelkit::LimitLibrarySearch();
#ifdef SIGPIPE
    // A write to a connection the other side has closed (libcurl's TLS layer writes with
    // write(), and is told to use no signals) must fail with EPIPE, not end the program.
    // Windows has no such signal.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // While the program has its one thread, before the application object starts others:
    // the environment it keeps for the programs it starts and changes for itself, and the
    // messages that may not name the links it hands to the desktop.
    ravelkit::ProgramEnvironment::Settle();
    ravelkit::WithheldLinks::Install();
    ravelkit::ProgramArguments arguments(argc, argv);
    ravelkit::RavelkitApplication application(arguments);
    ravelkit::TForm1 form;
    ravelkit::QtWizardWindow window(form);
    const std::unique_ptr<ravelkit::HttpTransport> http = DesktopHttpTransport();
    ravelkit::Wizard wizard(window, *http, SettingsDirectory());
    form.Attach(wizard);
    ravelkit::Form1 = &form;
    form.show();  // FormShow loads the settings and enters step 1
    const int status = ravelkit::RavelkitApplication::exec();
    ravelkit::Form1 = nullptr;
    return status;
}
