#pragma once

#include <QFont>
#include <QFrame>
#include <QKeySequence>
#include <QRect>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace ravelkit {

class PictureButton;
class TypingLimitedEdit;

// The look of the wizard's controls, one maker per kind, so that the form's description
// reads as a list of controls with their places and texts. Sizes are pixels at 96 dots
// per inch: 8 points are 11 pixels, 10 points 13.
namespace FormControls {

// "MS Sans Serif" 8 points, the window's font, inherited by every control that names none.
QFont WindowFont();
// "MS Sans Serif" 10 points, for the mail lines of the test-account page.
QFont SansSerif10(bool bold);
QFont Arial(int pixels, bool underline = false);

// A label sized to its text, in the font it inherits unless one is given. Its text is
// always plain: an account name or password holding '<' must not turn it into markup.
QLabel* Label(QWidget* page, const char* name, QPoint at, const QString& text);
QLabel* Label(QWidget* page, const char* name, QPoint at, const QString& text, const QFont& font);
// A label of fixed bounds, its text aligned within them.
QLabel* FixedLabel(QWidget* page, const char* name, const QRect& bounds, const QString& text, const QFont& font,
                   Qt::Alignment alignment = Qt::AlignLeft);
// A text that opens a page or a mail when clicked, looking as a label of the same text and
// font does, with the hand pointer; sized to its text, or of fixed bounds.
PictureButton* Link(QWidget* page, const char* name, QPoint at, const QString& text, const QFont& font);
PictureButton* FixedLink(QWidget* page, const char* name, const QRect& bounds, const QString& text, const QFont& font);

// Read-only, borderless text boxes in Arial 10 points holding one line per entry.
QPlainTextEdit* Memo(QWidget* page, const char* name, const QRect& bounds, const QStringList& lines);
// As Memo, with the rich-text box's tab stops every half inch.
QTextEdit* RichEdit(QWidget* page, const char* name, const QRect& bounds, const QStringList& lines);

// Entry fields and the account-type list, in "MS Sans Serif" 8 points bold.
QLineEdit* Entry(QWidget* page, const char* name, const QRect& bounds);
TypingLimitedEdit* LimitedEntry(QWidget* page, const char* name, const QRect& bounds, int typingLimit);
QComboBox* DropDownList(QWidget* page, const char* name, const QRect& bounds, const QStringList& items);

// A picture sized to itself once it is decoded (when first shown or asked for), or with
// fixed bounds when `picture` is empty: one to look at, a button with the hand pointer,
// its name for assistive technology and its key, or a link with the hand pointer.
PictureButton* Picture(QWidget* parent, const char* name, const QRect& bounds, const QString& picture = {});
PictureButton* Button(QWidget* parent, const char* name, const QRect& bounds, const QString& picture,
                      const QString& accessibleName, const QKeySequence& key);
PictureButton* PictureLink(QWidget* parent, const char* name, const QRect& bounds, const QString& picture,
                           const QString& accessibleName);
// A step page: borderless, white, hidden, named after its step for assistive technology.
QFrame* Page(QWidget* window, const char* name, const QRect& bounds, const QString& stepName);

// From now on the field shows every character of its text as "*".
void MaskWithStars(QLineEdit& field);
// Puts a text set by the program into a field, shown from its first character.
void ShowProgramText(QLineEdit& field, const QString& text);

}  // namespace FormControls

}  // namespace ravelkit
