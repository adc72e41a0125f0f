/*
 * Exercises TypingLimitedEdit with a limit of fourteen characters through simulated keys, the
 * clipboard and setText. Typed and pasted input is cut to what fits under the limit, after any
 * selection it replaces is removed. Text set by the program may be longer and is kept whole, with
 * the cursor at its start. Over such longer text, edits may only shorten it.
 */
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "WindowTestMain.h"
#include "widgets/TypingLimitedEdit.h"

using ravelkit::TypingLimitedEdit;

namespace {

// Every case builds its edit with this limit, and the expected strings are written for 14:
// "abcdefghijklmn" is the first fourteen letters.
constexpr int Limit = 14;

QString Repeated(char c, int count) {
    return QString(count, QLatin1Char(c));
}

}  // namespace

class TypingLimitedEditTest final : public QObject {
    Q_OBJECT

private slots:
    void typingStopsAtTheLimit() {
        TypingLimitedEdit edit(Limit);

        QTest::keyClicks(&edit, QStringLiteral("abcdefghijklmnopqrst"));

        QCOMPARE(edit.text(), QStringLiteral("abcdefghijklmn"));
    }

    void textSetByTheProgramIsShownWholeFromItsStart() {
        TypingLimitedEdit edit(Limit);
        const QString snippet = QStringLiteral("<script src=\"http://x/A/b/Abc_9/window1/window1.js\"></script>");

        edit.setText(snippet);

        QCOMPARE(edit.text(), snippet);
        // A cursor at 0 means the view starts at the text's beginning, not scrolled to its end.
        QCOMPARE(edit.cursorPosition(), 0);
    }

    void typingAddsNothingToALongerTextButMayShortenIt() {
        TypingLimitedEdit edit(Limit);
        edit.setText(Repeated('x', 30));

        QTest::keyClick(&edit, Qt::Key_End);
        QTest::keyClicks(&edit, QStringLiteral("yz"));
        QCOMPARE(edit.text(), Repeated('x', 30));

        QTest::keyClick(&edit, Qt::Key_Backspace);
        // Backspace takes 30 to 29, still above 14, so the typed y is refused: the limit, not the
        // current length, decides what fits.
        QCOMPARE(edit.text(), Repeated('x', 29));
        QTest::keyClicks(&edit, QStringLiteral("y"));
        QCOMPARE(edit.text(), Repeated('x', 29));
    }

    void pasteIsCutToWhatFits() {
        TypingLimitedEdit edit(Limit);
        QTest::keyClicks(&edit, QStringLiteral("abcdefghij"));
        QTest::keyClick(&edit, Qt::Key_Home);
        QApplication::clipboard()->setText(QStringLiteral("123456789"));

        edit.paste();

        // Ten typed letters leave room for four, so of "123456789" only "1234" goes in at the Home
        // position, and the cursor ends after it.
        QCOMPARE(edit.text(), QStringLiteral("1234abcdefghij"));
        QCOMPARE(edit.cursorPosition(), 4);
    }

    // A selection of the program's longer text typed or pasted over goes, and nothing
    // typed or pasted takes its place: the text may shrink, never take a character.
    void replacingPartOfALongerTextAddsNothing_data() {
        QTest::addColumn<bool>("paste");
        QTest::newRow("typed") << false;
        QTest::newRow("pasted") << true;
    }

    void replacingPartOfALongerTextAddsNothing() {
        QFETCH(bool, paste);
        TypingLimitedEdit edit(Limit);
        const QString snippet = QStringLiteral("<script src=\"http://x/A/b/Abc_9/window1/window1.js\"></script>");
        edit.setText(snippet);
        edit.setSelection(8, 5);  // "src=\""

        if (paste) {
            QApplication::clipboard()->setText(QStringLiteral("PASTED"));
            edit.paste();
        } else {
            QTest::keyClicks(&edit, QStringLiteral("yz"));
        }

        // Positions 8 to 12 go and nothing is inserted, since the rest of the text is still far
        // above fourteen characters.
        QCOMPARE(edit.text(), QString(snippet).remove(8, 5));
        QCOMPARE(edit.cursorPosition(), 8);
    }

    // Replacing the whole longer text leaves room for fourteen typed characters.
    void replacingAllOfALongerTextStopsAtTheLimit() {
        TypingLimitedEdit edit(Limit);
        edit.setText(Repeated('x', 30));
        edit.selectAll();

        QTest::keyClicks(&edit, QStringLiteral("abcdefghijklmnopqrst"));

        // With the whole text selected, the replacement counts from empty, so fourteen of the
        // twenty letters stay.
        QCOMPARE(edit.text(), QStringLiteral("abcdefghijklmn"));
    }

    void typingOverASelectionStopsAtTheLimit() {
        TypingLimitedEdit edit(Limit);
        QTest::keyClicks(&edit, QStringLiteral("abcdefghijklmn"));
        edit.setSelection(3, 3);

        QTest::keyClicks(&edit, QStringLiteral("XYZW"));

        // Removing "def" leaves eleven, room for three: XYZ goes in, W is dropped, and the cursor
        // lands at 3 + 3 = 6.
        QCOMPARE(edit.text(), QStringLiteral("abcXYZghijklmn"));
        QCOMPARE(edit.cursorPosition(), 6);
    }

    void pasteOverASelectionIsCutToWhatFits() {
        TypingLimitedEdit edit(Limit);
        QTest::keyClicks(&edit, QStringLiteral("abcdefghijklmn"));
        edit.setSelection(3, 3);
        QApplication::clipboard()->setText(QStringLiteral("123456789"));

        edit.paste();

        // As with typing, removing the selection leaves room for three, so only "123" of the
        // clipboard text is inserted.
        QCOMPARE(edit.text(), QStringLiteral("abc123ghijklmn"));
        QCOMPARE(edit.cursorPosition(), 6);
    }

    void typingInTheMiddleStopsAtTheLimit() {
        TypingLimitedEdit edit(Limit);
        QTest::keyClicks(&edit, QStringLiteral("abcdefghijklm"));
        QTest::keyClick(&edit, Qt::Key_Home);

        QTest::keyClicks(&edit, QStringLiteral("XYZ"));

        // Thirteen letters leave room for one, so only X is inserted at the start, and Y and Z are
        // dropped.
        QCOMPARE(edit.text(), QStringLiteral("Xabcdefghijklm"));
    }
};

RAVELKIT_WINDOW_TEST_MAIN(TypingLimitedEditTest)
#include "typing_limited_edit_test.moc"
