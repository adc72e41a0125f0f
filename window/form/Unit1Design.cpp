// The form's description: every control of the window with its place, text, picture,
// pointer and state at creation, and the events wired to the handlers.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <vector>

#include "AccountTexts.h"
#include "AccountTypeTable.h"
#include "ApplicationTitle.h"
#include "Endpoints.h"
#include "FormControls.h"
#include "HandlerGuard.h"
#include "Unit1.h"
#include "widgets/PictureButton.h"
#include "widgets/Pictures.h"
#include "widgets/TypingLimitedEdit.h"

namespace ravelkit {

using namespace FormControls;

namespace {

constexpr QRect DesignGeometry{34, 88, 1085, 782};  // position of the frame, size of the client area
constexpr int SmallArialPixels = 11;                // Arial 8 points
constexpr int LargeArialPixels = 13;                // Arial 10 points

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Step 1 to 6 as the user reads it (StepNames).
QString StepName(int step) {
    return Text(StepNames.at(static_cast<std::size_t>(step - 1)));
}

// The account-type list's items, in the order of the positions that request 1 sends.
QStringList AccountTypeItems() {
    QStringList items;
    for (const AccountType& type : AccountTypeTable) {
        items << Text(type.account_type);
    }
    return items;
}

// The create-account page's price list, a line per account type. The list's last line
// ends in a blank, as the page's text always has.
QStringList PriceLines() {
    QStringList lines;
    for (const AccountType& type : AccountTypeTable) {
        lines << Text(type.account_type) + QStringLiteral(" account: ") + Text(type.price) + QStringLiteral(" (") +
                     Text(type.account_max_nr_of_windows) + QStringLiteral(" content windows)");
    }
    lines.last() += QLatin1Char(' ');
    return lines;
}

// The service's web address as the user reads it.
QString WebAddress() {
    return Text(ServiceWebAddress());
}

// The keys of the buttons, for people who work without a mouse: Alt+N next and Alt+B
// back, as wizards have them on Windows and on Linux desktops, Alt+1 to Alt+6 the step
// buttons and Alt+L log in. None of them can be typed by accident into a field: every one
// needs the Alt key.
QKeySequence AltKey(Qt::Key key) {
    return QKeySequence(Qt::ALT | key);
}

PictureButton* HiddenHolder(QWidget* window, const char* name) {
    auto* holder = Picture(window, name, QRect(0, 0, 1, 1), Text(name));
    holder->hide();
    return holder;
}

// A click reaches its handler through RunGuarded, so an error leaving the handler is
// shown in the error box and never unwinds through Qt. A control that is not on show, or
// that a message box keeps waiting, takes no click: Qt's press for assistive technology
// asks only whether the control is enabled, and the previous button hidden on step 1
// would ask for a step 0.
void ConnectGuarded(TForm1* form, PictureButton* source, void (TForm1::*handler)()) {
    QObject::connect(source, &PictureButton::clicked, form, [form, source, handler] {
        if (source->isVisible() && QApplication::activeModalWidget() == nullptr) {
            RunGuarded(form, [form, handler] { (form->*handler)(); });
        }
    });
}

}  // namespace

void TForm1::CreateControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Text(ApplicationTitle));
    setWindowIcon(Pictures::WindowIcon());
    // A fixed frame with only the close box: no minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // White everywhere; black text, greyed only on a disabled control.
    QPalette colours = palette();
    for (const auto role : {QPalette::Window, QPalette::Base}) {
        colours.setColor(role, Qt::white);
    }
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto role : {QPalette::WindowText, QPalette::Text}) {
            colours.setColor(group, role, Qt::black);
        }
    }
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(WindowFont());
    move(DesignGeometry.topLeft());
    setFixedSize(DesignGeometry.size());

    CreateWindowControls();
    CreatePictureHolders();
    ConnectEvents();
    // The first frame shows the introduction; the other pages are built after it.
    BuildPage(1);
}

// The page's controls, texts, tab order, connections (made with its controls) and names for assistive technology,
// made once: after the first frame (paintEvent), or when the step controller first enters
// the page if that comes sooner, always before it is shown or given the focus. Until then
// the page is an empty frame in its place.
void TForm1::BuildPage(int page) {
    const std::size_t index = static_cast<std::size_t>(page - 1);
    if (index >= m_builtPages.size() || m_builtPages.at(index)) {
        return;
    }
    m_builtPages.at(index) = true;
    switch (page) {
        case 1:
            CreateIntroductionPage();
            break;
        case 2:
            CreateDemonstrationPage();
            break;
        case 3:
            CreateCreateAccountPage();
            break;
        case 4:
            CreateTestAccountPage();
            break;
        default:
            CreateManageAccountPage();
            break;
    }
    SetTabOrders(page);
}

// The step buttons have no picture until the first step is entered.
void TForm1::CreateWindowControls() {
    Image1 = Picture(this, "Image1", QRect(640, 520, 689, 545));
    Image1->setAutoSize(false);  // keeps its bounds, draws the picture at its top-left corner
    Image1->setPictureName(QStringLiteral("background"));

    but1 = Button(this, "but1", QRect(24, 136, 149, 37), {}, StepName(1), AltKey(Qt::Key_1));
    but2 = Button(this, "but2", QRect(24, 176, 149, 37), {}, StepName(2), AltKey(Qt::Key_2));
    but3 = Button(this, "but3", QRect(24, 216, 149, 37), {}, StepName(3), AltKey(Qt::Key_3));
    but4 = Button(this, "but4", QRect(24, 256, 149, 37), {}, StepName(4), AltKey(Qt::Key_4));
    but5 = Button(this, "but5", QRect(24, 296, 149, 37), {}, StepName(5), AltKey(Qt::Key_5));
    for (PictureButton* locked : {but2, but3, but4, but5}) {
        locked->setEnabled(false);
    }
    but6 = Button(this, "but6", QRect(24, 503, 149, 37), {}, StepName(6), AltKey(Qt::Key_6));
    but7 =
        Button(this, "but7", QRect(360, 503, 149, 37), QStringLiteral("previous"), Text("previous"), AltKey(Qt::Key_B));
    but7->hide();
    but8 = Button(this, "but8", QRect(520, 503, 149, 37), QStringLiteral("next"), Text("next"), AltKey(Qt::Key_N));
    but8->hide();

    // It opens the web site.
    const QString jumpTo = QStringLiteral("Jump to ") + WebAddress();
    imgskeinpostwebsite =
        PictureLink(this, "imgskeinpostwebsite", QRect(32, 384, 60, 60), QStringLiteral("thumbnail"), jumpTo);
    imgskeinpostwebsite->setToolTip(jumpTo);

    Panel1 = Page(this, "Panel1", QRect(40, 16, 465, 345), StepName(1));
    Panel2 = Page(this, "Panel2", QRect(32, 400, 465, 353), StepName(2));
    Panel3 = Page(this, "Panel3", QRect(608, 16, 465, 361), StepName(3));
    Panel4 = Page(this, "Panel4", QRect(256, 192, 465, 345), StepName(4));
    Panel5 = Page(this, "Panel5", QRect(568, 408, 465, 345), StepName(5));
}

// The normal (u) and current (d) picture of every step, never shown; the step buttons
// share their pictures, each decoded when a button first takes it.
void TForm1::CreatePictureHolders() {
    i1u = HiddenHolder(this, "i1u");
    i2u = HiddenHolder(this, "i2u");
    i3u = HiddenHolder(this, "i3u");
    i4u = HiddenHolder(this, "i4u");
    i5u = HiddenHolder(this, "i5u");
    i6u = HiddenHolder(this, "i6u");
    i1d = HiddenHolder(this, "i1d");
    i2d = HiddenHolder(this, "i2d");
    i3d = HiddenHolder(this, "i3d");
    i4d = HiddenHolder(this, "i4d");
    i5d = HiddenHolder(this, "i5d");
    i6d = HiddenHolder(this, "i6d");
}

void TForm1::CreateIntroductionPage() {
    Memo1 = Memo(Panel1, "Memo1", QRect(8, 8, 449, 169),
                 {
                     QStringLiteral("Welcome to the Skeinpost installation wizard!"),
                     QString(),
                     QStringLiteral("Skeinpost is a service which updates web sites in a quick and simple "),
                     QStringLiteral("manner via e-mail. The service lets you update content on your web site, "),
                     QStringLiteral("like latest news, web logs, schedules, price and product information. "),
                     QStringLiteral("Just send an e-mail to your web site, and Skeinpost will update the web "),
                     QStringLiteral("page within minutes! "),
                     QString(),
                     QStringLiteral("This installation wizard guides you through the setup process, and lets you "),
                     QStringLiteral("create a Skeinpost account and install a content window in your web site."),
                 });
    // Each read-only text box is named after its page's heading, for assistive technology.
    Memo1->setAccessibleName(StepName(1));
    const QFont arial = Arial(LargeArialPixels);
    Label6 = Label(Panel1, "Label6", {13, 184}, QStringLiteral("Visit"), arial);
    Label7 = Link(Panel1, "Label7", {45, 184}, WebAddress(), Arial(LargeArialPixels, true));
    Label8 = Label(Panel1, "Label8", {205, 184}, QStringLiteral(" at any time for extra information,"), arial);
    Label9 = Label(Panel1, "Label9", {13, 202}, QStringLiteral("online support, FAQ and more."), arial);
    Label18 = Label(Panel1, "Label18", {13, 242}, QStringLiteral("Press the Next button to continue."), arial);
    ConnectGuarded(this, Label7, &TForm1::Image4Click);
}

void TForm1::CreateDemonstrationPage() {
    Memo2 = Memo(Panel2, "Memo2", QRect(8, 8, 449, 133),
                 {
                     QStringLiteral("To get an idea how Skeinpost works, you can try the (online)"),
                     QStringLiteral("demonstration. You have to be connected to the internet to do"),
                     QStringLiteral("this. Just follow the steps below."),
                     QString(),
                     QStringLiteral("1. Send an e-mail to ") + Text(Endpoints::UpdateMailbox),
                     QStringLiteral("    Make sure the subject line of your message contains: "),
                     QStringLiteral("    \"") + Text(DemonstrationSubject()) + QStringLiteral("\""),
                     QStringLiteral("    In the body of the message, insert some text and images."),
                 });
    Memo2->setAccessibleName(StepName(2) + QStringLiteral(": send an e-mail"));
    Label1 = Link(Panel2, "Label1", {26, 140}, QStringLiteral("(Click here to pop up your e-mail client)"),
                  Arial(LargeArialPixels, true));
    Memo3 = Memo(Panel2, "Memo3", QRect(8, 176, 457, 65),
                 {
                     QStringLiteral("2. Wait a few seconds and view the result in this sample web "),
                     QStringLiteral("    page: ") + Text(SamplePageAddress()) + QStringLiteral("."),
                     QStringLiteral("    If your message hasn't arrived yet, wait a bit longer and click "),
                     QStringLiteral("    on the Refresh button of your browser. "),
                 });
    Memo3->setAccessibleName(StepName(2) + QStringLiteral(": view the result"));
    Label2 = Label(Panel2, "Label2", {26, 244}, QStringLiteral("(Click here to view the sample page)"),
                   Arial(LargeArialPixels, true));
    // An empty hot area laid over Label2: clicks anywhere on its text land here.
    Image3 = PictureLink(Panel2, "Image3", QRect(24, 240, 217, 25), {}, Label2->text());
    Memo4 = Memo(Panel2, "Memo4", QRect(8, 272, 457, 57),
                 {
                     QStringLiteral("Done! It is that simple. Sending an e-mail is all you have to do "),
                     QStringLiteral("to update a web page. "),
                 });
    Memo4->setAccessibleName(StepName(2) + QStringLiteral(": done"));
    ConnectGuarded(this, Label1, &TForm1::Image2Click);
    ConnectGuarded(this, Image3, &TForm1::Image3Click);
}

void TForm1::CreateCreateAccountPage() {
    RichEdit1 =
        RichEdit(Panel3, "RichEdit1", QRect(8, 8, 441, 209),
                 QStringList{
                     QStringLiteral("To use Skeinpost, you need to have an account. Creating an account is "),
                     QStringLiteral("easy. Just fill in the boxes below and click on the Next button.  "),
                     QString(),
                     QStringLiteral("All accounts* have a 30-day trial period during which you can test the "),
                     QStringLiteral("system. After the trial period, you have to pay in order to continue using "),
                     QStringLiteral("Skeinpost (except for basic accounts). The pricing is as follows:"),
                     QString(),
                 } + PriceLines());
    RichEdit1->setAccessibleName(StepName(3));
    // Each label names its field for assistive technology.
    Label3 = Label(Panel3, "Label3", {16, 219}, QStringLiteral("account name:"));
    Edit_name = LimitedEntry(Panel3, "Edit_name", QRect(96, 216, 185, 21), NameLimit);
    Label3->setBuddy(Edit_name);
    Label4 = Label(Panel3, "Label4", {40, 243}, QStringLiteral("password:"));
    // Shows its text until a stored account locks the page and masks it.
    Edit_pass = Entry(Panel3, "Edit_pass", QRect(96, 240, 185, 21));
    Label4->setBuddy(Edit_pass);
    Label5 = Label(Panel3, "Label5", {17, 267}, QStringLiteral("e-mail address:"));
    edit_email = Entry(Panel3, "edit_email", QRect(96, 264, 185, 21));
    Label5->setBuddy(edit_email);
    Label12 = Label(Panel3, "Label12", {22, 291}, QStringLiteral("account type:"));
    Combo_type = DropDownList(Panel3, "Combo_type", QRect(96, 288, 185, 21), AccountTypeItems());
    Label12->setBuddy(Combo_type);
    Label19 =
        FixedLink(Panel3, "Label19", QRect(8, 328, 392, 14),
                  QStringLiteral("* by creating an account you agree to our terms of use (click here to view online)"),
                  Arial(SmallArialPixels));
    ConnectGuarded(this, Label19, &TForm1::Label19Click);
}

void TForm1::CreateTestAccountPage() {
    RichEdit3 = RichEdit(Panel4, "RichEdit3", QRect(8, 8, 441, 73),
                         {
                             QStringLiteral("Congratulations! Your account has been created. The next step is to"),
                             QStringLiteral("integrate the content window into your web page. Paste the following "),
                             QStringLiteral("html code into the web page of your choice:"),
                         });
    RichEdit3->setAccessibleName(StepName(4));
    Label13 = Label(Panel4, "Label13", {8, 83}, QStringLiteral("html code"));
    // Editable so that the user can select and copy the snippet.
    Edit3 = LimitedEntry(Panel4, "Edit3", QRect(72, 80, 377, 21), NameLimit);
    Label13->setBuddy(Edit3);
    RichEdit4 = RichEdit(Panel4, "RichEdit4", QRect(8, 112, 441, 105),
                         {
                             QStringLiteral("Paste this code anywhere between the <BODY> and </BODY> tags, where "),
                             QStringLiteral("you want new content to appear. "),
                             QString(),
                             QStringLiteral("Now you are ready to send content to your web page. You can do this by"),
                             QStringLiteral("sending an e-mail to (or click on the e-mail address below):"),
                         });
    RichEdit4->setAccessibleName(StepName(4) + QStringLiteral(": send content"));
    Label15 = FixedLabel(Panel4, "Label15", QRect(60, 219, 20, 16), QStringLiteral("To:"), SansSerif10(false),
                         Qt::AlignRight);
    Label14 = Link(Panel4, "Label14", {88, 219}, Text(Endpoints::UpdateMailbox), SansSerif10(true));
    Label16 = FixedLabel(Panel4, "Label16", QRect(32, 235, 48, 16), QStringLiteral("Subject:"), SansSerif10(false),
                         Qt::AlignRight);
    Label17 = FixedLabel(Panel4, "Label17", QRect(88, 235, 280, 16),
                         QStringLiteral("account_name, window_name, password"), SansSerif10(true));
    Label17->setCursor(Qt::PointingHandCursor);  // the hand, but no handler: not a link
    RichEdit5 = RichEdit(Panel4, "RichEdit5", QRect(8, 272, 441, 41),
                         {
                             QStringLiteral("Put some content in your e-mail (some text for example) and send it. "),
                             QStringLiteral("Wait a few seconds and check your web page for the result. That's all!"),
                         });
    RichEdit5->setAccessibleName(StepName(4) + QStringLiteral(": check the result"));
    ConnectGuarded(this, Label14, &TForm1::Label14Click);
}

void TForm1::CreateManageAccountPage() {
    RichEdit2 = RichEdit(Panel5, "RichEdit2", QRect(8, 8, 441, 129),
                         {
                             QStringLiteral("You can manage your Skeinpost account online by loging in "),
                             QStringLiteral("to the administration environment below. You have to be connected "),
                             QStringLiteral("to the internet to do this."),
                             QString(),
                             QStringLiteral("In the Skeinpost administration environment you can add new content "),
                             QStringLiteral("windows, change your personal settings and delete or change windows."),
                             QString(),
                             QStringLiteral("Log into Skeinpost using the following account name and password:"),
                         });
    RichEdit2->setAccessibleName(StepName(5));
    Label10 = Label(Panel5, "Label10", {8, 155}, QStringLiteral("account name:"));
    Edit1 = LimitedEntry(Panel5, "Edit1", QRect(88, 152, 185, 21), NameLimit);
    Label10->setBuddy(Edit1);  // names the field for assistive technology
    Label11 = Label(Panel5, "Label11", {32, 179}, QStringLiteral("password:"));
    Edit2 = Entry(Panel5, "Edit2", QRect(88, 176, 185, 21));
    Label11->setBuddy(Edit2);
    MaskWithStars(*Edit2);
    but11 =
        Button(Panel5, "but11", QRect(105, 207, 188, 26), QStringLiteral("login"), Text("log in"), AltKey(Qt::Key_L));
    ConnectGuarded(this, but11, &TForm1::but11Click);
}

// Within a page the fields come first; the pages follow one another in the order
// Panel1, Panel2, Panel3, Panel5, Panel4. Only one page is on show, and Tab passes over
// what is hidden or disabled: from the page's last control it goes on to the buttons on
// show, as a wizard's buttons follow its page, and from the last of them back to the page.
// A page built later takes its place in that order, after the pages before it that have
// been built.
void TForm1::SetTabOrders(int page) {
    const std::vector<QWidget*> chains[] = {
        {Memo1},                                                    // Panel1
        {Memo2, Memo3, Memo4},                                      // Panel2
        {Edit_name, Edit_pass, edit_email, Combo_type, RichEdit1},  // Panel3
        {Edit3, RichEdit3, RichEdit4, RichEdit5},                   // Panel4
        {Edit1, Edit2, RichEdit2},                                  // Panel5
    };
    constexpr int PageOrder[] = {1, 2, 3, 5, 4};
    const auto chain = [&chains](int number) -> const std::vector<QWidget*>& {
        return chains[static_cast<std::size_t>(number - 1)];
    };
    const auto link = [](const std::vector<QWidget*>& controls) {
        for (std::size_t i = 1; i < controls.size(); ++i) {
            setTabOrder(controls[i - 1], controls[i]);
        }
    };
    if (page == 1) {
        // The first page leads the buttons: previous, next, log in (once its page is
        // built) and the steps.
        std::vector<QWidget*> controls{Memo1, but7, but8};
        for (std::size_t step = 1; step <= StepNames.size(); ++step) {
            controls.push_back(Step(static_cast<int>(step)).button);
        }
        link(controls);
        return;
    }
    // After the last control of the nearest page before this one that has been built.
    QWidget* before = Memo1;
    for (const int earlier : PageOrder) {
        if (earlier == page) {
            break;
        }
        if (m_builtPages.at(static_cast<std::size_t>(earlier - 1))) {
            before = chain(earlier).back();
        }
    }
    std::vector<QWidget*> controls{before};
    controls.insert(controls.end(), chain(page).begin(), chain(page).end());
    link(controls);
    if (page == 5) {
        link({but8, but11});
    }
}

void TForm1::ConnectEvents() {
    ConnectGuarded(this, but1, &TForm1::but1Click);
    ConnectGuarded(this, but2, &TForm1::but2Click);
    ConnectGuarded(this, but3, &TForm1::but3Click);
    ConnectGuarded(this, but4, &TForm1::but4Click);
    ConnectGuarded(this, but5, &TForm1::but5Click);
    ConnectGuarded(this, but6, &TForm1::but6Click);
    ConnectGuarded(this, but7, &TForm1::but7Click);
    ConnectGuarded(this, but8, &TForm1::but8Click);
    ConnectGuarded(this, imgskeinpostwebsite, &TForm1::imgskeinpostwebsiteClick);
}

}  // namespace ravelkit
