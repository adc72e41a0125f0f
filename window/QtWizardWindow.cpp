#include "QtWizardWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <thread>

#include "BusyWindow.h"
#include "LinkOpener.h"
#include "MessageBox.h"
#include "PendingEvents.h"
#include "form/FormControls.h"
#include "form/Unit1.h"
#include "widgets/PictureButton.h"
#include "widgets/TypingLimitedEdit.h"

namespace ravelkit {

namespace {

QString ToQt(const std::string& text) {
    return QString::fromStdString(text);
}

std::string FromQt(const QString& text) {
    return text.toStdString();
}

}  // namespace

QtWizardWindow::QtWizardWindow(TForm1& form) : m_form(form) {}

QtWizardWindow::~QtWizardWindow() = default;

PictureButton& QtWizardWindow::Button(WizardButton button) const {
    switch (button) {
        case WizardButton::Previous:
            return *m_form.but7;
        case WizardButton::Next:
            return *m_form.but8;
        default:
            return *m_form.Step(static_cast<int>(button)).button;
    }
}

QWidget& QtWizardWindow::Page(int page) const {
    return *m_form.Step(page).page;
}

// The button takes over the holder's picture; the pixmap is shared, not copied.
void QtWizardWindow::SetStepPicture(int step, bool current) {
    const StepControls controls = m_form.Step(step);
    controls.button->setPicture((current ? controls.currentPicture : controls.normalPicture)->picture());
}

void QtWizardWindow::SetButtonEnabled(WizardButton button, bool enabled) {
    Button(button).setEnabled(enabled);
}

void QtWizardWindow::SetButtonVisible(WizardButton button, bool visible) {
    Button(button).setVisible(visible);
}

void QtWizardWindow::SetPageVisible(int page, bool visible) {
    Page(page).setVisible(visible);
}

void QtWizardWindow::BuildPage(int page) {
    m_form.BuildPage(page);
}

// A page opens with its first field while that takes input (the create-account page
// before an account locks it), otherwise with its text.
void QtWizardWindow::FocusPage(int page) {
    const StepControls controls = m_form.Step(page);
    const bool fieldTakesInput = controls.firstField != nullptr && controls.firstField->isEnabled();
    (fieldTakesInput ? controls.firstField : controls.pageText)->setFocus(Qt::OtherFocusReason);
}

void QtWizardWindow::ReturnFocusToShownPage() {
    QTimer::singleShot(0, &m_form, [this] {
        for (int page = 1; page <= PageCount; ++page) {
            const QWidget& shown = Page(page);
            if (shown.isVisible()) {
                if (!shown.isAncestorOf(m_form.focusWidget())) {
                    FocusPage(page);
                }
                return;
            }
        }
    });
}

std::string QtWizardWindow::AccountNameEntry() const {
    return FromQt(m_form.Edit_name->text());
}

std::string QtWizardWindow::PasswordEntry() const {
    return FromQt(m_form.Edit_pass->text());
}

std::string QtWizardWindow::EmailEntry() const {
    return FromQt(m_form.edit_email->text());
}

int QtWizardWindow::AccountTypeSelection() const {
    return m_form.Combo_type->currentIndex();
}

// Also while the window is not active (a box has just closed): the entry is then the one
// the window gives the focus back to once it is.
void QtWizardWindow::FocusAccountEntry(AccountEntry entry) {
    QWidget* field = m_form.Edit_name;
    switch (entry) {
        case AccountEntry::Name:
            break;
        case AccountEntry::Password:
            field = m_form.Edit_pass;
            break;
        case AccountEntry::Email:
            field = m_form.edit_email;
            break;
        case AccountEntry::Type:
            field = m_form.Combo_type;
            break;
    }
    field->setFocus(Qt::OtherFocusReason);
}

void QtWizardWindow::LockAccountEntries(const WizardSettings& account) {
    m_form.Edit_name->setEnabled(false);
    m_form.Edit_pass->setEnabled(false);
    m_form.edit_email->setEnabled(false);
    m_form.Combo_type->setEnabled(false);
    FormControls::MaskWithStars(*m_form.Edit_pass);
    m_form.Edit_name->setText(ToQt(account.AccountName));
    FormControls::ShowProgramText(*m_form.Edit_pass, ToQt(account.Password));
    FormControls::ShowProgramText(*m_form.edit_email, ToQt(account.EmailAddress));
    const bool inList = account.AccountTypeIndex >= 0 && account.AccountTypeIndex < m_form.Combo_type->count();
    m_form.Combo_type->setCurrentIndex(inList ? account.AccountTypeIndex : -1);
}

void QtWizardWindow::SetSubjectCaption(const std::string& subject) {
    m_form.Label17->setText(ToQt(subject));
}

void QtWizardWindow::SetInstallSnippet(const std::string& snippet) {
    m_form.Edit3->setText(ToQt(snippet));
}

void QtWizardWindow::SetLoginEntries(const std::string& accountName, const std::string& password) {
    m_form.Edit1->setText(ToQt(accountName));
    FormControls::ShowProgramText(*m_form.Edit2, ToQt(password));
}

std::string QtWizardWindow::LoginNameEntry() const {
    return FromQt(m_form.Edit1->text());
}

std::string QtWizardWindow::LoginPasswordEntry() const {
    return FromQt(m_form.Edit2->text());
}

void QtWizardWindow::ShowMessage(const std::string& text) {
    MessageBox::ShowMessage(&m_form, ToQt(text));
    ReturnFocusToShownPage();
}

void QtWizardWindow::ShowError(const std::string& errorText) {
    MessageBox::ShowError(&m_form, errorText);
    ReturnFocusToShownPage();
}

void QtWizardWindow::ProcessPendingMessages() {
    ProcessPendingEvents();
}

// The focus, which a disabled button loses, goes back to the page at the end.
std::unique_ptr<BusyScope> QtWizardWindow::BeginBusy() {
    auto busy = std::make_unique<BusyWindow>(m_form, [this] { ReturnFocusToShownPage(); });
    ProcessPendingMessages();  // so that the hourglass and the disabled controls show
    return busy;
}

void QtWizardWindow::Pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

// A link that nothing on the desktop can open is reported with its address, so that the
// user can open it by hand; one that was handed over is not followed further.
void QtWizardWindow::OpenInShell(const std::string& link) {
    if (!LinkOpener::Open(link)) {
        ShowMessage(LinkOpener::NotOpenedText(link).toStdString());
    }
}

// exit() rather than quit(): in Qt 6 quit() first closes every window, and the exit step
// must end the program without passing through FormClose.
void QtWizardWindow::Terminate() {
    QCoreApplication::exit(0);
}

}  // namespace ravelkit
