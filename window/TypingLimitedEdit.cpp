#include "TypingLimitedEdit.h"

#include <QValidator>
#include <algorithm>

namespace ravelkit {

// Sees every change before QLineEdit takes it; a change made by typing that grows the
// text past the limit loses the characters just inserted before the cursor.
class TypingLimitedEdit::LimitValidator final : public QValidator {
public:
    explicit LimitValidator(TypingLimitedEdit& edit) : QValidator(&edit), m_edit(edit) {}

    State validate(QString& input, int& position) const override {
        if (m_edit.m_settingProgramText) {
            return Acceptable;
        }
        // A text longer than the limit (set by the program) may shrink but not grow.
        const int allowed = std::max(m_edit.m_typingLimit, m_edit.m_lengthBeforeEdit);
        const auto excess = input.size() - allowed;
        if (excess > 0) {
            const auto cut = std::min<qsizetype>(excess, position);
            input.remove(position - cut, cut);
            position -= static_cast<int>(cut);
        }
        return Acceptable;
    }

private:
    TypingLimitedEdit& m_edit;
};

TypingLimitedEdit::TypingLimitedEdit(int typingLimit, QWidget* parent) : QLineEdit(parent), m_typingLimit(typingLimit) {
    setValidator(new LimitValidator(*this));
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_lengthBeforeEdit = static_cast<int>(text.size()); });
}

void TypingLimitedEdit::setText(const QString& text) {
    m_settingProgramText = true;
    QLineEdit::setText(text);
    m_settingProgramText = false;
    m_lengthBeforeEdit = static_cast<int>(text.size());
    setCursorPosition(0);
}

}  // namespace ravelkit
