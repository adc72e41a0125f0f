#include "TypingLimitedEdit.h"

#include <QStringView>
#include <QValidator>
#include <algorithm>

namespace ravelkit {

namespace {

// A change of a line's text seen as one replacement: at `start`, `removed` characters
// of the text before gave way to `inserted` characters of the text after.
struct Replacement {
    qsizetype start = 0;
    qsizetype removed = 0;
    qsizetype inserted = 0;
};

qsizetype CommonStart(QStringView a, QStringView b) {
    const qsizetype most = std::min(a.size(), b.size());
    qsizetype length = 0;
    while (length < most && a[length] == b[length]) {
        ++length;
    }
    return length;
}

qsizetype CommonEnd(QStringView a, QStringView b) {
    const qsizetype most = std::min(a.size(), b.size());
    qsizetype length = 0;
    while (length < most && a[a.size() - 1 - length] == b[b.size() - 1 - length]) {
        ++length;
    }
    return length;
}

// Typing and pasting leave the cursor at the end of what they inserted, and what follows
// the cursor is the old text's end; other changes (undo) are read from the texts alone.
Replacement ReplacementBetween(QStringView before, QStringView after, qsizetype cursor) {
    const qsizetype tail = after.size() - cursor;
    const bool cursorEndsInsertion =
        cursor >= 0 && tail >= 0 && tail <= before.size() && after.sliced(cursor) == before.last(tail);
    const qsizetype end = cursorEndsInsertion ? tail : CommonEnd(before, after);
    const qsizetype start = std::min(CommonStart(before, after), std::min(before.size(), after.size()) - end);
    return {start, before.size() - start - end, after.size() - start - end};
}

}  // namespace

// Sees every change before QLineEdit takes it. What a change removes stays removed; of
// what it inserts, only as much is kept as leaves the text within the limit. So a text
// over the limit (set by the program) may shrink, but no typed or pasted character gets
// in, whether at the cursor or over a selection, as in the classic edit control.
class TypingLimitedEdit::LimitValidator final : public QValidator {
public:
    explicit LimitValidator(TypingLimitedEdit& edit) : QValidator(&edit), m_edit(edit) {}

    State validate(QString& input, int& position) const override {
        if (m_edit.m_settingProgramText) {
            return Acceptable;
        }
        const Replacement change = ReplacementBetween(m_edit.m_textBeforeEdit, input, position);
        const qsizetype keptOfBefore = m_edit.m_textBeforeEdit.size() - change.removed;
        qsizetype room = std::max<qsizetype>(0, m_edit.m_typingLimit - keptOfBefore);
        if (change.inserted <= room) {
            return Acceptable;
        }
        if (room > 0 && input[change.start + room - 1].isHighSurrogate()) {
            --room;  // never half a character
        }
        input.remove(change.start + room, change.inserted - room);
        position = static_cast<int>(change.start + room);
        return Acceptable;
    }

private:
    TypingLimitedEdit& m_edit;
};

TypingLimitedEdit::TypingLimitedEdit(int typingLimit, QWidget* parent) : QLineEdit(parent), m_typingLimit(typingLimit) {
    setValidator(new LimitValidator(*this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { m_textBeforeEdit = text; });
}

void TypingLimitedEdit::setText(const QString& text) {
    m_settingProgramText = true;
    QLineEdit::setText(text);
    m_settingProgramText = false;
    m_textBeforeEdit = text;
    setCursorPosition(0);
}

}  // namespace ravelkit
