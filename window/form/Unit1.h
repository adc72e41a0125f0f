#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "StepControls.h"
#include "Wizard.h"

class QCloseEvent;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSessionManager;
class QPaintEvent;
class QShowEvent;
class QTextEdit;

namespace ravelkit {

class OuterFramePlacement;
class PictureButton;
class TypingLimitedEdit;

// The wizard's one window: a white, fixed-size window with the background, the column of
// step buttons, the previous and next pictures and five stacked step pages. Its event
// handlers are thin and pass every click on to the wizard logic.
class TForm1 final : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;
    Q_DISABLE_COPY_MOVE(TForm1)

    // The wizard whose routines the handlers call; the program attaches it before the window
    // is first shown.
    void Attach(ravelkit::Wizard& wizard) { m_wizard = &wizard; }
    ravelkit::Wizard& Wizard() { return *m_wizard; }

    // The controls of step 1 to 6.
    StepControls Step(int step) const;

    // The characters the user may type into a name field (Edit_name, Edit1) and into Edit3.
    static constexpr int NameLimit = 14;

    // Builds step page 1 to 5 (Panel1..Panel5) with its controls the first time it is
    // asked for. The window is made with page 1 alone; the others are built once the
    // first frame has been painted, and at the latest when the step controller first
    // enters them. Until then a page's controls below are null.
    void BuildPage(int page);

    // The controls, named as the form describes them; the window owns them.
    PictureButton* Image1 = nullptr;
    PictureButton* but1 = nullptr;
    PictureButton* but2 = nullptr;
    PictureButton* but3 = nullptr;
    PictureButton* but4 = nullptr;
    PictureButton* but5 = nullptr;
    PictureButton* but6 = nullptr;
    PictureButton* but7 = nullptr;
    PictureButton* but8 = nullptr;
    PictureButton* i1u = nullptr;
    PictureButton* i2u = nullptr;
    PictureButton* i3u = nullptr;
    PictureButton* i4u = nullptr;
    PictureButton* i5u = nullptr;
    PictureButton* i6u = nullptr;
    PictureButton* i1d = nullptr;
    PictureButton* i2d = nullptr;
    PictureButton* i3d = nullptr;
    PictureButton* i4d = nullptr;
    PictureButton* i5d = nullptr;
    PictureButton* i6d = nullptr;
    PictureButton* imgskeinpostwebsite = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* Panel4 = nullptr;
    QFrame* Panel5 = nullptr;

    // Panel1, introduction
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label6 = nullptr;
    PictureButton* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label18 = nullptr;

    // Panel2, demonstration
    QPlainTextEdit* Memo2 = nullptr;
    PictureButton* Label1 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QLabel* Label2 = nullptr;
    PictureButton* Image3 = nullptr;
    QPlainTextEdit* Memo4 = nullptr;

    // Panel3, create account
    QTextEdit* RichEdit1 = nullptr;
    QLabel* Label3 = nullptr;
    TypingLimitedEdit* Edit_name = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit_pass = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* edit_email = nullptr;
    QLabel* Label12 = nullptr;
    QComboBox* Combo_type = nullptr;
    PictureButton* Label19 = nullptr;

    // Panel4, test account
    QTextEdit* RichEdit3 = nullptr;
    QLabel* Label13 = nullptr;
    TypingLimitedEdit* Edit3 = nullptr;
    QTextEdit* RichEdit4 = nullptr;
    QLabel* Label15 = nullptr;
    PictureButton* Label14 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QTextEdit* RichEdit5 = nullptr;

    // Panel5, manage account
    QTextEdit* RichEdit2 = nullptr;
    QLabel* Label10 = nullptr;
    TypingLimitedEdit* Edit1 = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* Edit2 = nullptr;
    PictureButton* but11 = nullptr;

    // Event handlers.
    void FormShow();
    void FormClose(QCloseEvent* event);
    void but1Click();
    void but2Click();
    void but3Click();
    void but4Click();
    void but5Click();
    void but6Click();
    void but7Click();
    void but8Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Label14Click();
    void Label19Click();
    void but11Click();
    void imgskeinpostwebsiteClick();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Assistive technology's view of the window itself; the controls' views are the widgets'.
    static void RegisterAccessibility();
    // The form's description (Unit1Design.cpp): the controls with their places, texts,
    // pictures, pointers and tab orders, in their state at creation.
    void CreateControls();
    void CreateWindowControls();
    void CreatePictureHolders();
    void CreateIntroductionPage();
    void CreateDemonstrationPage();
    void CreateCreateAccountPage();
    void CreateTestAccountPage();
    void CreateManageAccountPage();
    void SetTabOrders(int page);
    void ConnectEvents();

    void SaveOnSessionEnd(QSessionManager& manager);

    ravelkit::Wizard* m_wizard = nullptr;
    // Start-up: the window's outer size with frame and caption, centred on the screen.
    std::unique_ptr<OuterFramePlacement> m_placement;
    // FormShow has run (it runs once); until then nothing may save the settings.
    bool m_shown = false;
    // Which of the pages 1 to 5 have been built, and whether the first paint has asked for
    // the rest.
    std::array<bool, 5> m_builtPages{};
    bool m_restOfPagesAsked = false;
};

// The main window, as the start-up creates it; the program's one window.
extern TForm1* Form1;

}  // namespace ravelkit
