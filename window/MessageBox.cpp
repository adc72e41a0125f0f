#include "MessageBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "ApplicationTitle.h"
#include "placement/DialogRole.h"
#include "placement/OuterFramePlacement.h"
#include "placement/WindowFrame.h"

namespace ravelkit::MessageBox {

namespace {

// A box with an owner would open over the owner; this one opens centred on the screen.
// Its size is known once QMessageBox has laid it out in its show event, before the window
// system shows it; the frame is asked for as the wizard's own window asks for it. Where
// the window system places boxes itself (Wayland), it is told that the box is a modal
// dialog of the wizard's window once Qt has shown it.
class ScreenCentredBox final : public QMessageBox {
public:
    ScreenCentredBox(Icon icon, const QString& text, QWidget* owner)
        : QMessageBox(icon, QString::fromUtf8(ApplicationTitle), text, NoButton, owner) {}

protected:
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::ShowToParent) {
            DialogRole::MarkModal(*this);
        }
        return handled;
    }

    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (event->spontaneous()) {
            return;
        }
        const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            return;
        }
        WindowFrame::AskBeforeShow(*this);
        PlaceCentred(*this, *screen, WindowFrame::Current(*this), size());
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
