/*
 * Polls every 5 ms for an open message box and, when one is the active modal widget and visible,
 * records its texts, buttons, geometry, modality and parents. It then runs the test's callback and
 * clicks the box's first button. The timer keeps firing inside the box's own modal event loop, so
 * the callback sees the box still on screen.
 */
#include "BoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <utility>

namespace ravelkit::testing {

BoxAnswerer::BoxAnswerer(std::function<void(const Box&)> whileOpen) : m_whileOpen(std::move(whileOpen)) {
    connect(&m_watch, &QTimer::timeout, this, &BoxAnswerer::AnswerOpenBox);
    m_watch.start(5);
}

QStringList BoxAnswerer::texts() const {
    QStringList texts;
    for (const Box& box : m_boxes) {
        texts << box.text;
    }
    return texts;
}

void BoxAnswerer::AnswerOpenBox() {
    auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (open == nullptr || !open->isVisible()) {
        return;
    }
    Box box;
    box.title = open->windowTitle();
    box.text = open->text();
    box.icon = open->icon();
    for (const QAbstractButton* button : open->buttons()) {
        box.buttons << button->text();
    }
    box.geometry = open->frameGeometry();
    box.applicationModal = open->windowModality() == Qt::ApplicationModal;
    box.owner = open->parentWidget();
    box.transientParent = open->windowHandle() != nullptr ? open->windowHandle()->transientParent() : nullptr;
    m_boxes.push_back(box);
    // The callback runs before the click, while the box is still open; a box with no buttons is
    // left open and is recorded again on the next tick.
    if (m_whileOpen) {
        m_whileOpen(box);
    }
    if (!open->buttons().isEmpty()) {
        open->buttons().constFirst()->click();
    }
}

}  // namespace ravelkit::testing
