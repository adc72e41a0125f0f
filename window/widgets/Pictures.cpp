#include "Pictures.h"

#include <QGuiApplication>
#include <QImageReader>
#include <mutex>

// The pictures are compiled into the window library, a static library: without this
// call the linker would drop them from the program.
static void RegisterPictureResources() {
    Q_INIT_RESOURCE(pictures);
}

namespace ravelkit::Pictures {

namespace {

void EnsureRegistered() {
    static std::once_flag registered;
    std::call_once(registered, RegisterPictureResources);
}

// Qt reads PNG itself. Told the format, and told not to guess it, the reader asks no
// image plugin: unasked, Qt loads every plugin there is (GIF, ICO, JPEG ...) to ask each
// whether it reads a PNG file, at start-up, for the icons.
QPixmap ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon IconOf(const QString& baseName) {
    EnsureRegistered();
    QIcon icon;
    icon.addPixmap(ReadPng(QStringLiteral(":/pictures/%1.png").arg(baseName)));
    icon.addPixmap(ReadPng(QStringLiteral(":/pictures/%1@2x.png").arg(baseName)));
    return icon;
}

}  // namespace

QPixmap Load(const QString& name) {
    EnsureRegistered();
    const auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const bool highDensity = application != nullptr && application->devicePixelRatio() > 1.0;
    if (highDensity) {
        QPixmap doubled(QStringLiteral(":/pictures/%1@2x.jpg").arg(name));
        if (!doubled.isNull()) {
            doubled.setDevicePixelRatio(2.0);
            return doubled;
        }
    }
    return QPixmap(QStringLiteral(":/pictures/%1.jpg").arg(name));
}

QIcon WindowIcon() {
    return IconOf(QStringLiteral("icon16"));
}

QIcon ProgramIcon() {
    return IconOf(QStringLiteral("icon32"));
}

}  // namespace ravelkit::Pictures
