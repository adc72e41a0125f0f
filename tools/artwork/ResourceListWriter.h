#pragma once

#include <QString>
#include <QStringList>

namespace ravelkit::artwork {

// Writes the Qt resource file that lists the pictures under the prefix "/pictures".
// Each picture keeps its file name as its resource name, so ":/pictures/i1u.jpg"
// resolves and ":/pictures/i1u@2x.jpg" lies beside it, where QIcon looks for the
// high-DPI copy by itself.
// Returns false when the file could not be written.
bool writeResourceList(const QString& path, const QStringList& fileNames);

}  // namespace ravelkit::artwork
