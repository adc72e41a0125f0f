#include "MessageBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace ravelkit::MessageBox {

namespace {

// Without a parent the box belongs to no window: Qt centres it on the screen, and the
// application modality keeps the wizard from taking clicks while it is open.
void ShowBox(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QString::fromUtf8(Title), text, QMessageBox::NoButton);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace

void ShowMessage(const QString& text) {
    ShowBox(QMessageBox::NoIcon, text);
}

void ShowError(const std::string& errorText) {
    ShowBox(QMessageBox::Critical, QString::fromStdString(ErrorBoxText(errorText)));
}

std::string ErrorBoxText(const std::string& errorText) {
    if (!errorText.empty() && static_cast<unsigned char>(errorText.back()) > static_cast<unsigned char>('.')) {
        return errorText + ".";
    }
    return errorText;
}

}  // namespace ravelkit::MessageBox
