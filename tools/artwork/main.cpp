// Paints every picture of the wizard window and writes it, with its resource list,
// into the folder given as the first argument (window/resources/ in the repository),
// the program's icons for the desktop's icon theme into the second (dist/linux/icons/),
// and the program's Windows icon into the third (dist/windows/).
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>

#include "ArtworkFonts.h"
#include "BackgroundPainter.h"
#include "BarPainter.h"
#include "HicolorIconWriter.h"
#include "LogoPainter.h"
#include "PictureWriter.h"
#include "ResourceListWriter.h"
#include "ThumbnailPainter.h"
#include "WindowsIconWriter.h"

namespace ravelkit::artwork {
namespace {

// The step names in step order; picture i<n>u is step n's normal picture, i<n>d its current one.
const char* const kStepNames[] = {"introduction", "demonstration",  "create account",
                                  "test account", "manage account", "exit"};

bool writeStepButtons(PictureWriter& writer, const ArtworkFonts& fonts) {
    int step = 1;
    for (const char* name : kStepNames) {
        const QString label = QString::fromLatin1(name);
        const QString stem = QStringLiteral("i%1").arg(step);
        // The lambdas capture label and fonts by reference; writeJpeg calls them before it
        // returns, while label is still in scope.
        const bool written = writer.writeJpeg(stem + QLatin1Char('u'), kBarButtonSize, [&](QPainter& p) {
            paintStepBar(p, fonts, label, BarState::Normal);
        }) && writer.writeJpeg(stem + QLatin1Char('d'), kBarButtonSize, [&](QPainter& p) {
            paintStepBar(p, fonts, label, BarState::Current);
        });
        if (!written) {
            return false;
        }
        // The step number advances only after both of its pictures are written.
        ++step;
    }
    return true;
}

// Writes previous, next and login in that order; the && chain stops at the first failure.
bool writeOtherButtons(PictureWriter& writer, const ArtworkFonts& fonts) {
    return writer.writeJpeg(QStringLiteral("previous"), kBarButtonSize, [&](QPainter& p) {
        paintNavigationBar(p, fonts, QStringLiteral("previous"), Direction::Back);
    }) && writer.writeJpeg(QStringLiteral("next"), kBarButtonSize, [&](QPainter& p) {
        paintNavigationBar(p, fonts, QStringLiteral("next"), Direction::Forward);
    }) && writer.writeJpeg(QStringLiteral("login"), kLoginButtonSize, [&](QPainter& p) { paintLoginBar(p, fonts); });
}

// Writes icon16 and icon32 as PNGs. The @2x copies are painted at 32 and 64 pixels from the same
// logo square given in picture coordinates.
bool writeIcons(PictureWriter& writer) {
    for (int side : {16, 32}) {
        // side is captured by value, so each lambda keeps its own size.
        const auto paint = [side](QPainter& p) { paintLogo(p, QRectF(0.0, 0.0, side, side)); };
        if (!writer.writePng(QStringLiteral("icon%1").arg(side), QSize(side, side), paint)) {
            return false;
        }
    }
    return true;
}

int run(const QString& outputPath, const QString& iconsPath, const QString& windowsPath) {
    // An empty family means no font was found; every labelled picture depends on it, so nothing is
    // written.
    const QString family = ArtworkFonts::findFamily();
    if (family.isEmpty()) {
        QTextStream(stderr) << "neither Liberation Sans nor DejaVu Sans is installed "
                               "(Debian: fonts-liberation, fonts-dejavu-core)\n";
        return 1;
    }
    const ArtworkFonts fonts(family);
    const QDir outputDir(outputPath);
    const QDir iconsDir(iconsPath);
    const QDir windowsDir(windowsPath);
    // All three folders are checked before any file is written; none is created here.
    for (const QDir& dir : {outputDir, iconsDir, windowsDir}) {
        if (!dir.exists()) {
            QTextStream(stderr) << "no such folder: " << dir.path() << '\n';
            return 1;
        }
    }

    PictureWriter writer(outputDir);
    // The && chain runs in this order: background, step buttons, other buttons, thumbnail, icons.
    // The first failure skips the rest and the resource list, but files already written stay in
    // place.
    const bool written =
        writer.writeJpeg(QStringLiteral("background"), kBackgroundSize,
                         [&](QPainter& p) { paintBackground(p, fonts); }) &&
        writeStepButtons(writer, fonts) && writeOtherButtons(writer, fonts) &&
        writer.writeJpeg(QStringLiteral("thumbnail"), kThumbnailSize, [](QPainter& p) { paintThumbnail(p); }) &&
        writeIcons(writer);
    if (!written) {
        return 1;
    }
    // The list follows writing order and holds 38 names: background 2, step buttons 24,
    // previous/next/login 6, thumbnail 2 and icons 4.
    if (!writeResourceList(outputDir.filePath(QStringLiteral("pictures.qrc")), writer.writtenFiles())) {
        QTextStream(stderr) << "cannot write the resource list in " << outputPath << '\n';
        return 1;
    }
    QTextStream(stdout) << "wrote " << writer.writtenFiles().size() << " pictures and pictures.qrc to " << outputPath
                        << " in " << family << '\n';

    QStringList themeIcons;
    // Theme icons come only after the pictures and their list succeed; the eight hicolor sizes
    // give eight files.
    if (!writeHicolorIcons(iconsDir, QString::fromLatin1(kDesktopIconName), themeIcons)) {
        return 1;
    }
    QTextStream(stdout) << "wrote " << themeIcons.size() << " theme icons to " << iconsPath << '\n';

    const QString windowsIcon = windowsDir.filePath(QStringLiteral("ravelkit.ico"));
    // The .ico is written last; a failure here still leaves every earlier output in place.
    if (!writeWindowsIcon(windowsIcon)) {
        return 1;
    }
    QTextStream(stdout) << "wrote " << windowsIcon << '\n';
    return 0;
}

}  // namespace
}  // namespace ravelkit::artwork

int main(int argc, char* argv[]) {
    // A GUI application object gives the painter its fonts; no window is ever shown.
    QGuiApplication application(argc, argv);
    // QGuiApplication has already removed the Qt options it recognises from argv, so only the
    // three folder paths are counted. Usage errors exit with 2, other failures with 1.
    if (argc != 4) {
        QTextStream(stderr)
            << "usage: ravelkit_artwork <window pictures folder> <desktop icons folder> <Windows icon folder>\n";
        return 2;
    }
    return ravelkit::artwork::run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                  QString::fromLocal8Bit(argv[3]));
}
