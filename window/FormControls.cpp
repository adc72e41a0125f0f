#include "FormControls.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QTextEdit>

#include "ClickLabel.h"
#include "PictureBox.h"
#include "TypingLimitedEdit.h"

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

// A label sized to its text in its own font, or the one it inherits when `font` is
// null. The font comes first: each sizing lays the text out.
ClickLabel* SizedLabel(QWidget* page, const char* name, QPoint at, const QString& text, const QFont* font) {
    auto* label = new ClickLabel(page);
    label->setObjectName(QString::fromLatin1(name));
    if (font != nullptr) {
        label->setFont(*font);
    }
    label->setText(text);
    label->move(at);
    label->adjustSize();
    return label;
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

ClickLabel* Label(QWidget* page, const char* name, QPoint at, const QString& text) {
    return SizedLabel(page, name, at, text, nullptr);
}

ClickLabel* Label(QWidget* page, const char* name, QPoint at, const QString& text, const QFont& font) {
    return SizedLabel(page, name, at, text, &font);
}

ClickLabel* FixedLabel(QWidget* page, const char* name, const QRect& bounds, const QString& text, const QFont& font,
                       Qt::Alignment alignment) {
    auto* label = Placed(new ClickLabel(page), name, bounds);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setText(text);
    return label;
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
    auto* field = Placed(new QLineEdit(page), name, bounds);
    field->setFont(EntryFont());
    return field;
}

TypingLimitedEdit* LimitedEntry(QWidget* page, const char* name, const QRect& bounds, int typingLimit) {
    auto* field = Placed(new TypingLimitedEdit(typingLimit, page), name, bounds);
    field->setFont(EntryFont());
    return field;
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

PictureBox* Picture(QWidget* parent, const char* name, const QRect& bounds, const QString& picture) {
    auto* box = Placed(new PictureBox(parent), name, bounds);
    if (!picture.isEmpty()) {
        box->setPictureName(picture);
    }
    return box;
}

QFrame* Page(QWidget* window, const char* name, const QRect& bounds) {
    auto* page = Placed(new QFrame(window), name, bounds);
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
