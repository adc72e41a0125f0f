/*
 * Checks that ProgramArguments cuts a command line down to the program's name alone, and that an
 * application object built from it, as main does, takes none of Qt's options. main builds the
 * application from the Qt-option line before any slot runs. So the third slot sees the
 * application's arguments, platform, layout direction, style sheet and the wizard window's title
 * and direction as those options would have changed them. QTest gets the process's real argc and
 * argv, not the list the application saw.
 */
#include <QApplication>
#include <QTest>
#include <array>
#include <memory>

#include "FakeHttpTransport.h"
#include "ProgramArguments.h"
#include "RavelkitApplication.h"
#include "TemporaryFolder.h"
#include "WizardParts.h"

using ravelkit::ProgramArguments;

namespace {

// A command line full of Qt's own options, as a user or a launcher might give them.
std::array<const char*, 9> QtOptions(const char* programName) {
    return {programName, "-reverse",  "-stylesheet", "/nonexistent/red.qss", "-qwindowtitle",
            "Mirrored",  "-platform", "minimal",     "-widgetcount"};
}

}  // namespace

// The application object is built from a command line that holds Qt's options, as the
// program's main builds it; none of them reaches Qt.
class ProgramArgumentsTest final : public QObject {
    Q_OBJECT

private slots:
    void keepsOnlyTheProgramName() {
        const auto commandLine = QtOptions("/opt/ravelkit/ravelkit");
        ProgramArguments arguments(static_cast<int>(commandLine.size()), commandLine.data());

        QCOMPARE(arguments.Count(), 1);
        QCOMPARE(arguments.Values()[0], "/opt/ravelkit/ravelkit");
        // Values() ends in a null pointer after the one kept entry, as argv does, so code that
        // walks it until null stops after the name.
        QCOMPARE(arguments.Values()[1], nullptr);
    }

    void anEmptyCommandLineStillNamesTheProgram() {
        ProgramArguments arguments(0, nullptr);

        QCOMPARE(arguments.Count(), 1);
        // With a count of 0 and no array, the name falls back to "ravelkit" instead of leaving the
        // list empty.
        QCOMPARE(arguments.Values()[0], "ravelkit");
    }

    void applicationSeesNoneOfQtsOptions() {
        QCOMPARE(QCoreApplication::arguments(), QStringList{QStringLiteral("ravelkit-test")});
        // "-platform minimal" was dropped, so the platform in use comes from somewhere other than
        // this command line.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QVERIFY(qApp->styleSheet().isEmpty());

        const ravelkit::testing::TemporaryFolder settingsFolder("program-arguments");
        ravelkit::testing::FakeHttpTransport http;
        ravelkit::testing::WizardParts wizard(settingsFolder.Path(), http);
        const ravelkit::TForm1& form = wizard.Form();
        QCOMPARE(form.windowTitle(), QStringLiteral("Ravelkit"));
        QCOMPARE(form.layoutDirection(), Qt::LeftToRight);
    }
};

int main(int argc, char** argv) {
    const auto commandLine = QtOptions("ravelkit-test");
    ProgramArguments arguments(static_cast<int>(commandLine.size()), commandLine.data());
    ravelkit::RavelkitApplication application(arguments);
    ProgramArgumentsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "program_arguments_test.moc"
