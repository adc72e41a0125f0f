#include "FormControls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QTextEdit>

#include "widgets/PictureButton.h"
#include "widgets/StepPage.h"
#include "widgets/TypingLimitedEdit.h"

namespace ravelkit::FormControls {

namespace {

constexpr int SmallPixels = 11;  // 8 points
constexpr int LargePixels = 13;  // 10 points
constexpr int TextMargin = 2;
constexpr qreal HalfInch = 48.0;  // the rich-text box's default tab stop at 96 dots per inch
constexpr int ListItemHeight = 13;

// The families the texts are described in, and where one is missing (Linux) the
// installed families of the same build and metrics that stand in for it, in Qt's font
// substitution table. A font names the first of them that Qt's font database holds: a
// family missing from it would first send Qt to fontconfig's fallback search, once for
// each family asked for, for a list of faces that would go unused.
QString InstalledFamily(const QString& described) {
    static const QStringList installed = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")});
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return QFontDatabase::families();
    }();
    for (const QString& family : QStringList(described) + QFont::substitutes(described)) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    return described;
}

QFont SansSerif(int pixels, bool bold) {
    QFont font(InstalledFamily(QStringLiteral("MS Sans Serif")));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont EntryFont() {
    return SansSerif(SmallPixels, true);
}

template <typename Control>
Control* Placed(Control* control, const char* name, const QRect& bounds) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(bounds);
    return control;
}

template <typename TextBox>
TextBox* ReadOnlyTextBox(TextBox* box, const char* name, const QRect& bounds, const QStringList& lines) {
    Placed(box, name, bounds);
    box->setFont(Arial(LargePixels));
    box->setFrameShape(QFrame::NoFrame);
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setPlainText(lines.join(QLatin1Char('\n')));
    box->document()->setDocumentMargin(TextMargin);
    return box;
}

// A label, or a link, sized to its text in its own font, or the one it inherits when
// `font` is null. The font comes first: each sizing lays the text out.
template <typename Control>
Control* SizedText(Control* control, const char* name, QPoint at, const QString& text, const QFont* font) {
    control->setObjectName(QString::fromLatin1(name));
    if (font != nullptr) {
        control->setFont(*font);
    }
    control->setText(text);
    control->move(at);
    control->adjustSize();
    return control;
}

QLabel* PlainLabel(QWidget* page) {
    auto* label = new QLabel(page);
    label->setTextFormat(Qt::PlainText);
    return label;
}

PictureButton* TextLink(QWidget* page) {
    return new PictureButton(PictureButton::Purpose::Link, page);
}

// What the entry fields do beyond Qt's QLineEdit.
//
// A key pressed with Alt types nothing into a field, as on Windows: Qt's fields would type
// its letter, so that the key of a button not on show (next, on step 5) would land in the
// field. Alt with Ctrl, the AltGr of Windows keyboards, still types.
//
// A field reached with Tab has its text selected, as Qt does it, but only once it has the
// focus: Qt selects first and tells assistive technology of the focus after, and a screen
// reader then takes the selection for a move within the field it was in and does not say
// which field the user has come to.
class EntryBehaviour final : public QObject {
public:
    explicit EntryBehaviour(QLineEdit* field) : QObject(field), m_field(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto modifiers =
                static_cast<QKeyEvent*>(event)->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
            return modifiers == Qt::AltModifier;
        }
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                QFocusEvent withoutSelection(QEvent::FocusIn, Qt::OtherFocusReason);
                QCoreApplication::sendEvent(m_field, &withoutSelection);
                QMetaObject::invokeMethod(
                    m_field,
                    [field = m_field] {
                        if (field->hasFocus() && !field->hasSelectedText()) {
                            field->selectAll();
                        }
                    },
                    Qt::QueuedConnection);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_field;
};

template <typename Field>
Field* EntryField(Field* field, const char* name, const QRect& bounds) {
    Placed(field, name, bounds);
    field->setFont(EntryFont());
    field->installEventFilter(new EntryBehaviour(field));
    return field;
}

// Every row of the drop-down list the same height, as the form describes it.
class FixedHeightDelegate final : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), m_height(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

// The application's style with "*" as the password character, so that a masked field
// looks like every other field. (A style sheet would do the same but draws a disabled
// field differently from its neighbours.)
class StarPasswordStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) {
            return '*';
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

QFont WindowFont() {
    return SansSerif(SmallPixels, false);
}

QFont SansSerif10(bool bold) {
    return SansSerif(LargePixels, bold);
}

QFont Arial(int pixels, bool underline) {
    QFont font(InstalledFamily(QStringLiteral("Arial")));
    font.setPixelSize(pixels);
    font.setUnderline(underline);
    return font;
}

QLabel* Label(QWidget* page, const char* name, QPoint at, const QString& text) {
    return SizedText(PlainLabel(page), name, at, text, nullptr);
}

QLabel* Label(QWidget* page, const char* name, QPoint at, const QString& text, const QFont& font) {
    return SizedText(PlainLabel(page), name, at, text, &font);
}

QLabel* FixedLabel(QWidget* page, const char* name, const QRect& bounds, const QString& text, const QFont& font,
                   Qt::Alignment alignment) {
    auto* label = Placed(PlainLabel(page), name, bounds);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setText(text);
    return label;
}

PictureButton* Link(QWidget* page, const char* name, QPoint at, const QString& text, const QFont& font) {
    return SizedText(TextLink(page), name, at, text, &font);
}

PictureButton* FixedLink(QWidget* page, const char* name, const QRect& bounds, const QString& text, const QFont& font) {
    auto* link = Placed(TextLink(page), name, bounds);
    link->setFont(font);
    link->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    link->setText(text);
    return link;
}

QPlainTextEdit* Memo(QWidget* page, const char* name, const QRect& bounds, const QStringList& lines) {
    return ReadOnlyTextBox(new QPlainTextEdit(page), name, bounds, lines);
}

QTextEdit* RichEdit(QWidget* page, const char* name, const QRect& bounds, const QStringList& lines) {
    auto* box = new QTextEdit(page);
    box->setAcceptRichText(false);
    box->setTabStopDistance(HalfInch);
    return ReadOnlyTextBox(box, name, bounds, lines);
}

QLineEdit* Entry(QWidget* page, const char* name, const QRect& bounds) {
    return EntryField(new QLineEdit(page), name, bounds);
}

TypingLimitedEdit* LimitedEntry(QWidget* page, const char* name, const QRect& bounds, int typingLimit) {
    return EntryField(new TypingLimitedEdit(typingLimit, page), name, bounds);
}

QComboBox* DropDownList(QWidget* page, const char* name, const QRect& bounds, const QStringList& items) {
    auto* list = Placed(new QComboBox(page), name, bounds);
    list->setFont(EntryFont());
    list->setEditable(false);
    list->setItemDelegate(new FixedHeightDelegate(ListItemHeight, list));
    list->addItems(items);
    list->setCurrentIndex(0);
    return list;
}

namespace {

PictureButton* PictureControl(PictureButton::Purpose purpose, QWidget* parent, const char* name, const QRect& bounds,
                              const QString& picture) {
    auto* control = Placed(new PictureButton(purpose, parent), name, bounds);
    if (!picture.isEmpty()) {
        control->setPictureName(picture);
    }
    return control;
}

}  // namespace

PictureButton* Picture(QWidget* parent, const char* name, const QRect& bounds, const QString& picture) {
    return PictureControl(PictureButton::Purpose::Picture, parent, name, bounds, picture);
}

PictureButton* Button(QWidget* parent, const char* name, const QRect& bounds, const QString& picture,
                      const QString& accessibleName, const QKeySequence& key) {
    auto* button = PictureControl(PictureButton::Purpose::Button, parent, name, bounds, picture);
    button->setAccessibleName(accessibleName);
    button->setShortcut(key);
    return button;
}

PictureButton* PictureLink(QWidget* parent, const char* name, const QRect& bounds, const QString& picture,
                           const QString& accessibleName) {
    auto* link = PictureControl(PictureButton::Purpose::Link, parent, name, bounds, picture);
    link->setAccessibleName(accessibleName);
    return link;
}

QFrame* Page(QWidget* window, const char* name, const QRect& bounds, const QString& stepName) {
    auto* page = Placed(new StepPage(window), name, bounds);
    page->setAccessibleName(stepName);
    page->setFrameShape(QFrame::NoFrame);
    page->setAutoFillBackground(true);
    page->hide();
    return page;
}

void MaskWithStars(QLineEdit& field) {
    if (dynamic_cast<StarPasswordStyle*>(field.style()) == nullptr) {
        auto* style = new StarPasswordStyle;
        style->setParent(&field);
        field.setStyle(style);
    }
    field.setEchoMode(QLineEdit::Password);
}

void ShowProgramText(QLineEdit& field, const QString& text) {
    field.setText(text);
    field.setCursorPosition(0);
}

}  // namespace ravelkit::FormControls
