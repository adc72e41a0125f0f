#include "MessageBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include "ApplicationTitle.h"
#include "placement/BoxPlacement.h"

namespace ravelkit::MessageBox {

namespace {

// A box that the placement puts where the wizard's boxes go (see BoxPlacement): its size
// is known once QMessageBox has laid it out in its show event, and the window system is
// told what the box is once Qt has shown it.
class ScreenCentredBox final : public QMessageBox {
public:
    ScreenCentredBox(Icon icon, const QString& text, QWidget* owner)
        : QMessageBox(icon, QString::fromUtf8(ApplicationTitle), text, NoButton, owner) {}

protected:
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::ShowToParent) {
            BoxPlacement::MarkModal(*this);
        }
        return handled;
    }

    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (!event->spontaneous()) {
            BoxPlacement::Centre(*this);
        }
    }
};

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& text) {
    ScreenCentredBox box(icon, text, owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace

void ShowMessage(QWidget* owner, const QString& text) {
    ShowBox(owner, QMessageBox::NoIcon, text);
}

void ShowError(QWidget* owner, const std::string& errorText) {
    ShowBox(owner, QMessageBox::Critical, QString::fromStdString(ErrorBoxText(errorText)));
}

std::string ErrorBoxText(const std::string& errorText) {
    if (!errorText.empty() && static_cast<unsigned char>(errorText.back()) > static_cast<unsigned char>('.')) {
        return errorText + ".";
    }
    return errorText;
}

}  // namespace ravelkit::MessageBox
