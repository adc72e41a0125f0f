#include "Unit1.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QSessionManager>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>

#include "HandlerGuard.h"
#include "SessionEnd.h"
#include "placement/OuterFramePlacement.h"
#include "placement/WindowLayout.h"
#include "widgets/PictureButton.h"
#include "widgets/TypingLimitedEdit.h"

namespace ravelkit {

TForm1* Form1 = nullptr;

namespace {

// Assistive technology reads the window as a dialog, as it reads a wizard.
QAccessibleInterface* FormAccessibility(const QString& key, QObject* object) {
    if (auto* form = qobject_cast<TForm1*>(object);
        form != nullptr && key == QLatin1String(TForm1::staticMetaObject.className())) {
        return new QAccessibleWidget(form, QAccessible::Dialog);
    }
    return nullptr;
}

// Qt's session manager as the wizard logic sees it. A box is an error's (the failed save)
// or a refusal's, so the program asks for the interaction the session manager grants for
// errors, which it grants at least as often as any other.
class QtSessionEnd final : public SessionEnd {
public:
    explicit QtSessionEnd(QSessionManager& manager) : m_manager(manager) {}
    bool AllowsInteraction() override { return m_manager.allowsErrorInteraction(); }
    void Release() override { m_manager.release(); }
    // Qt tells the session manager once the handler has returned, ending the interaction.
    void Cancel() override { m_manager.cancel(); }

private:
    QSessionManager& m_manager;
};

}  // namespace

void TForm1::RegisterAccessibility() {
    static const bool registered = [] {
        QAccessible::installFactory(FormAccessibility);
        return true;
    }();
    Q_UNUSED(registered)
}

StepControls TForm1::Step(int step) const {
    const std::array<StepControls, StepNames.size()> steps{{
        {but1, i1u, i1d, Panel1, Memo1, nullptr},
        {but2, i2u, i2d, Panel2, Memo2, nullptr},
        {but3, i3u, i3d, Panel3, RichEdit1, Edit_name},
        {but4, i4u, i4d, Panel4, RichEdit3, nullptr},
        {but5, i5u, i5d, Panel5, RichEdit2, nullptr},
        {but6, i6u, i6d, nullptr, nullptr, nullptr},
    }};
    return steps.at(static_cast<std::size_t>(step - 1));
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    RegisterAccessibility();
    CreateControls();
    m_placement = std::make_unique<OuterFramePlacement>(*this, WindowLayout::OuterSize);
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this, &TForm1::SaveOnSessionEnd);
    }
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        RunGuarded(this, [this] { FormShow(); });
    }
}

// Pages 2 to 5 are built once the first frame is on the screen: off the way to it, and
// before the user can reach them. Built in the moment they are entered, their text boxes'
// set-up would reach a screen reader together with the focus, and it would take the focus
// as already announced.
void TForm1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_restOfPagesAsked) {
        m_restOfPagesAsked = true;
        QTimer::singleShot(0, this, [this] {
            for (int page = 2; page <= 5; ++page) {
                BuildPage(page);
            }
        });
    }
}

// A failing save is shown in the error box; the close is refused only while an account
// created in this run is on no disk (Wizard::SaveBeforeEnding).
void TForm1::closeEvent(QCloseEvent* event) {
    event->ignore();
    RunGuarded(this, [this, event] { FormClose(event); });
}

// Runs when the window is first shown, before it appears on the screen. A failing load
// leaves here by exception: the error box shows it, and the window keeps its design
// geometry, no page and no step pictures.
void TForm1::FormShow() {
    m_wizard->LoadWizardSettings();
    m_wizard->Steps().SetCurrentStep(1);
    m_placement->Start();
    Image1->move(WindowLayout::BackgroundPlace);
    for (QWidget* page : {Panel1, Panel2, Panel3, Panel4, Panel5}) {
        page->move(WindowLayout::PagePlace);
    }
    m_wizard->Steps().GoToStep(1);
}

void TForm1::FormClose(QCloseEvent* event) {
    if (m_shown && !m_wizard->SaveBeforeEnding()) {
        return;
    }
    event->accept();
}

// When the desktop session ends the window is not closed, so the settings are saved here
// (Wizard::SaveAtSessionEnd): a box only when the session manager lets the program talk to
// the user, and then the session's end is cancelled where the program may not end.
void TForm1::SaveOnSessionEnd(QSessionManager& manager) {
    if (!m_shown) {
        return;
    }
    QtSessionEnd session(manager);
    m_wizard->SaveAtSessionEnd(session);
}

void TForm1::but1Click() {
    m_wizard->Steps().but1Click();
}

void TForm1::but2Click() {
    m_wizard->Steps().but2Click();
}

void TForm1::but3Click() {
    m_wizard->Steps().but3Click();
}

void TForm1::but4Click() {
    m_wizard->Steps().but4Click();
}

void TForm1::but5Click() {
    m_wizard->Steps().but5Click();
}

void TForm1::but6Click() {
    m_wizard->Steps().but6Click();
}

void TForm1::but7Click() {
    m_wizard->Steps().but7Click();
}

void TForm1::but8Click() {
    m_wizard->Steps().but8Click();
}

void TForm1::Image2Click() {
    m_wizard->Links().Image2Click();
}

void TForm1::Image3Click() {
    m_wizard->Links().Image3Click();
}

void TForm1::Image4Click() {
    m_wizard->Links().Image4Click();
}

void TForm1::Label14Click() {
    m_wizard->Links().Label14Click();
}

void TForm1::Label19Click() {
    m_wizard->Links().Label19Click();
}

void TForm1::but11Click() {
    m_wizard->Links().but11Click();
}

void TForm1::imgskeinpostwebsiteClick() {
    m_wizard->Links().imgskeinpostwebsiteClick();
}

}  // namespace ravelkit
