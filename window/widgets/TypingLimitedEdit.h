#pragma once

#include <QLineEdit>

namespace ravelkit {

// An entry field whose typing stops at a number of characters while a text that the
// program puts in is shown whole (QLineEdit::setMaxLength would cut that too). Typing,
// pasting and dropping keep only as much of what they insert as leaves the text within
// the limit; what they replace (a selection) is removed all the same. A text at or over
// the limit therefore takes no typed character, though it may shrink.
class TypingLimitedEdit final : public QLineEdit {
    Q_OBJECT

public:
    TypingLimitedEdit(int typingLimit, QWidget* parent = nullptr);

    // Shows `text` whole, whatever its length, from its first character on. Hides
    // QLineEdit::setText on purpose: the program's texts go through here.
    void setText(const QString& text);

private:
    class LimitValidator;

    int m_typingLimit;
    bool m_settingProgramText = false;
    QString m_textBeforeEdit;
};

}  // namespace ravelkit
