// POSIX: QLibrary, which binds every symbol at the load (RTLD_NOW) when asked to.
#include "ModuleLibrary.h"

#include <QLibrary>

#include "settings/NativePaths.h"

namespace ravelkit {

ModuleFunction LoadModuleFunction(const std::filesystem::path& file, const char* name, QString& failure) {
    // The library stays loaded when `library` goes: QLibrary unloads only when asked.
    QLibrary library(ToQString(file));
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        failure = library.errorString();
        return nullptr;
    }
    const QFunctionPointer function = library.resolve(name);
    if (function == nullptr) {
        failure = QStringLiteral("it has no function %1").arg(QLatin1String(name));
    }
    return function;
}

}  // namespace ravelkit
