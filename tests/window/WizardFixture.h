#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "LinkRecorder.h"
#include "LoopbackHttpServer.h"
#include "TemporaryFolder.h"
#include "Transports.h"
#include "WizardParts.h"
#include "WorkerThreadTransport.h"
#include "form/Unit1.h"

namespace ravelkit::testing {

// A fresh wizard window with its own settings folder, a loopback service behind the
// real HTTP client (through a gate the test can hold, each request on a worker thread as
// in the program) and a recorder for the links.
class WizardFixture final {
public:
    // Where the settings file goes: a new temporary folder, or a folder in it that is not
    // there (yet), so that the file cannot be created.
    enum class SettingsFolder { Made, NotMade };

    // `limits`: the HTTP client's, the shipped ones unless a test needs shorter.
    // `service`: where the service's requests go ("https://127.0.0.1:<port>"), the
    // fixture's own loopback server when empty.
    explicit WizardFixture(SettingsFolder folder = SettingsFolder::Made, CurlTransport::Limits limits = {},
                           const std::string& service = {});
    ~WizardFixture();
    WizardFixture(const WizardFixture&) = delete;
    WizardFixture& operator=(const WizardFixture&) = delete;

    TForm1& Form() { return m_parts->Form(); }
    LoopbackHttpServer& Server() { return m_server; }
    GatedTransport& Gate() { return m_gate; }
    // The links handed to the desktop so far.
    QStringList OpenedLinks() const;

    // Holds the next request at the gate and, once it waits there, runs `action` on the
    // window's thread (as a user acting while the wizard is busy), then lets the request
    // through. The test then starts the request; ActedWhileRequestHeld() tells that the
    // action ran.
    void ActWhileRequestHeld(std::function<void()> action);
    bool ActedWhileRequestHeld() const { return m_acted; }

    // Shows the window, which runs FormShow, and waits until it is on the screen.
    bool Show();

    // Builds every step page now, as entering each step would, for a test that looks at
    // the controls of a page its run does not enter.
    void BuildEveryPage();

    template <typename Control>
    Control* Find(const char* name) {
        return Form().findChild<Control*>(QString::fromLatin1(name));
    }
    // Clicks a control of the window as the user does.
    void Click(const char* name);
    // The number of the one step page on show, 0 when none is, -1 when several are.
    int VisiblePage();
    // The step whose button shows its current picture, 0 when none does.
    int CurrentPictureStep();

    const std::filesystem::path& SettingsFolderPath() const { return m_folder; }
    QString SettingsPath() const;
    void WriteSettings(const QByteArray& bytes) const;
    QByteArray ReadSettings() const;
    bool SettingsExist() const;

private:
    TemporaryFolder m_temporary{"ravelkit-window"};
    std::filesystem::path m_folder;
    LoopbackHttpServer m_server;
    LoopbackTransport m_loopback;
    GatedTransport m_gate;
    WorkerThreadTransport m_http;
    LinkRecorder m_links;
    std::unique_ptr<WizardParts> m_parts;
    QTimer m_whileHeld;
    bool m_acted = false;
};

}  // namespace ravelkit::testing
