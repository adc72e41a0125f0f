/*
 * Puts a wizard window together over a temporary settings folder, a loopback HTTP service reached
 * through a gate and a worker-thread transport, and a link recorder. Tests then drive it by
 * control name, read which page and step picture are shown, and read or write the settings file
 * directly. ActWhileRequestHeld couples the gate with a polling timer, so that an action runs
 * while a request waits.
 */
#include "WizardFixture.h"

#include <QTest>

#include "FileContents.h"
#include "WorkerThreadTransport.h"
#include "settings/NativePaths.h"
#include "settings/SettingsFile.h"
#include "widgets/PictureButton.h"

namespace ravelkit::testing {

// Relies on member order: m_temporary is built before m_folder uses its path. The NotMade folder
// "not-made" is never created, and an empty service falls back to the fixture's own server.
WizardFixture::WizardFixture(SettingsFolder folder, CurlTransport::Limits limits, const std::string& service)
    : m_folder(folder == SettingsFolder::Made ? m_temporary.Path() : m_temporary.Path() / "not-made"),
      m_loopback(service.empty() ? m_server.baseUrl() : service, limits),
      m_gate(m_loopback),
      // As in the program, the window's requests run on a worker thread while the window
      // goes on, which is what lets the gate hold one while the test acts.
      m_http(std::make_unique<ForwardingTransport>(m_gate)),
      m_parts(std::make_unique<WizardParts>(m_folder, m_http)) {}

// Releases any request still held at the gate before the members are torn down, so it does not
// stay waiting.
WizardFixture::~WizardFixture() {
    m_gate.open();
}

void WizardFixture::BuildEveryPage() {
    for (int page = 1; page <= 5; ++page) {
        Form().BuildPage(page);
    }
}

QStringList WizardFixture::OpenedLinks() const {
    QStringList links;
    for (const std::string& link : m_links.links()) {
        links << QString::fromStdString(link);
    }
    return links;
}

bool WizardFixture::Show() {
    Form().show();
    return QTest::qWaitForWindowExposed(&Form());
}

void WizardFixture::Click(const char* name) {
    auto* control = Find<QWidget>(name);
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// For example, Panel2 alone visible gives 2, but Panel1 and Panel3 together give 1, then -1, and
// -1 stays for the rest of the loop.
int WizardFixture::VisiblePage() {
    int visible = 0;
    for (int page = 1; page <= 5; ++page) {
        const QByteArray name = "Panel" + QByteArray::number(page);
        if (Find<QWidget>(name.constData())->isVisible()) {
            visible = visible == 0 ? page : -1;
        }
    }
    return visible;
}

// A step counts as current when its button's pixmap shares a cache key with that step's "i<n>d"
// picture; a null picture never matches.
int WizardFixture::CurrentPictureStep() {
    for (int step = 1; step <= 6; ++step) {
        const QByteArray button = "but" + QByteArray::number(step);
        const QByteArray current = "i" + QByteArray::number(step) + "d";
        const QPixmap& shown = Find<PictureButton>(button.constData())->picture();
        if (!shown.isNull() && shown.cacheKey() == Find<PictureButton>(current.constData())->picture().cacheKey()) {
            return step;
        }
    }
    return 0;
}

QString WizardFixture::SettingsPath() const {
    return ToQString(m_folder / SettingsFile::FileName);
}

void WizardFixture::WriteSettings(const QByteArray& bytes) const {
    WriteWholeFile(m_folder / SettingsFile::FileName, bytes.toStdString());
}

QByteArray WizardFixture::ReadSettings() const {
    return QByteArray::fromStdString(ReadWholeFile(m_folder / SettingsFile::FileName));
}

bool WizardFixture::SettingsExist() const {
    return std::filesystem::exists(m_folder / SettingsFile::FileName);
}

// Dropping the timer's earlier connections leaves only this action live. The timer keeps ticking
// afterwards, and m_acted makes each later tick return early.
void WizardFixture::ActWhileRequestHeld(std::function<void()> action) {
    m_gate.hold();
    m_acted = false;
    QObject::disconnect(&m_whileHeld, nullptr, nullptr, nullptr);
    QObject::connect(&m_whileHeld, &QTimer::timeout, [this, action = std::move(action)] {
        if (!m_gate.waiting() || m_acted) {
            return;
        }
        m_acted = true;
        action();
        m_gate.open();
    });
    m_whileHeld.start(5);
}

}  // namespace ravelkit::testing
