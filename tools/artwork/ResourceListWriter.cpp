/*
 * Writes an RCC XML file that lists the given file names under the "/pictures" prefix.
 */
#include "ResourceListWriter.h"

#include <QSaveFile>
#include <QTextStream>

namespace ravelkit::artwork {

bool writeResourceList(const QString& path, const QStringList& fileNames) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return false;
    }
    QTextStream out(&file);
    out << "<!DOCTYPE RCC>\n"
        << "<!-- Written by tools/artwork/generate.sh; change the generator, not this file. -->\n"
        << "<RCC version=\"1.0\">\n"
        << "    <qresource prefix=\"/pictures\">\n";
    // Names are written as given and in the given order.
    for (const QString& name : fileNames) {
        out << "        <file>" << name << "</file>\n";
    }
    out << "    </qresource>\n"
        << "</RCC>\n";
    out.flush();
    // The target is replaced only if commit succeeds, so a failed write leaves any earlier file as
    // it was.
    return file.commit();
}

}  // namespace ravelkit::artwork
