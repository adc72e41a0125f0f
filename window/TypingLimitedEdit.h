#pragma once

#include <QLineEdit>

namespace ravelkit {

// An entry field whose typing stops at a number of characters while a text that the
// program puts in is shown whole (QLineEdit::setMaxLength would cut that too). Typing,
// pasting and dropping into a text already at or over the limit add nothing; a paste
// that does not fit is cut to what fits.
class TypingLimitedEdit final : public QLineEdit {
    Q_OBJECT

public:
    TypingLimitedEdit(int typingLimit, QWidget* parent = nullptr);

    // Shows `text` whole, whatever its length, from its first character on. Hides
    // QLineEdit::setText on purpose: the program's texts go through here.
    void setText(const QString& text);

    int typingLimit() const { return m_typingLimit; }

private:
    class LimitValidator;

    int m_typingLimit;
    bool m_settingProgramText = false;
    int m_lengthBeforeEdit = 0;
};

}  // namespace ravelkit
