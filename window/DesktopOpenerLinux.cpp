// Linux: the wizard starts xdg-open itself, as Qt's desktop services would (outside a
// sandbox they too start xdg-open with the link's encoded form), but with the environment
// as the user gave it, without the wizard's standard streams, and with its exit status
// read: xdg-open that finds nothing registered for the link writes "no method available
// for opening '<link>'", password and all, to its standard error, which would be the
// desktop session's journal, and fails with status 3 or 4.
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include "DesktopOpener.h"
#include "ProgramEnvironment.h"

namespace ravelkit::DesktopOpener {

namespace {

// xdg-open may stay until the program it started ends: on a desktop it does not know it
// runs the browser as its child. setsid --fork --wait (util-linux) starts it in a session
// of its own, as a detached start would, and ends with its exit status; the wizard, ending
// first, ends setsid alone, and xdg-open and the browser go on. Without setsid xdg-open is
// the wizard's own child, ended with it when still busy.
void SetCommand(QProcess& process, const QString& xdgOpen, const QUrl& link) {
    const QString encoded = QString::fromLatin1(link.toEncoded());
    const QString setsid = QStandardPaths::findExecutable(QStringLiteral("setsid"));
    if (setsid.isEmpty()) {
        process.setProgram(xdgOpen);
        process.setArguments({encoded});
        return;
    }
    process.setProgram(setsid);
    process.setArguments({QStringLiteral("--fork"), QStringLiteral("--wait"), xdgOpen, encoded});
}

// The program ends before xdg-open: its status no longer matters, and nothing is left
// waiting for it.
void LetGo(QProcess& process) {
    process.disconnect();
    process.kill();
    process.waitForFinished();
}

}  // namespace

void Open(const QUrl& link, std::function<void()> notOpened) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        notOpened();
        return;
    }
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessEnvironment(ProgramEnvironment::AsStarted());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    SetCommand(*process, xdgOpen, link);
    QObject::connect(process, &QProcess::finished, process,
                     [process, notOpened](int exitCode, QProcess::ExitStatus exitStatus) {
                         process->deleteLater();
                         if (exitStatus != QProcess::NormalExit || exitCode != 0) {
                             notOpened();
                         }
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, notOpened](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
            notOpened();
        }
    });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, process,
                     [process] { LetGo(*process); });
    process->start();
}

}  // namespace ravelkit::DesktopOpener
