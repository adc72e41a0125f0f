#pragma once

#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <vector>

namespace ravelkit::testing {

// Answers the application's message boxes as a user would, from inside their modal
// loops: it watches for an open box, keeps what it showed, lets the test look at the
// application while the box is open, and then presses the box's first button.
class BoxAnswerer final : public QObject {
    Q_OBJECT

public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QRect geometry;
        bool applicationModal = false;
        // The window the box belongs to; none for a box that stands alone.
        const QWidget* owner = nullptr;
        // The window system's idea of it: the window the box is transient for.
        const QWindow* transientParent = nullptr;
    };

    explicit BoxAnswerer(std::function<void(const Box&)> whileOpen = {});

    const std::vector<Box>& boxes() const { return m_boxes; }
    QStringList texts() const;

private:
    void AnswerOpenBox();

    std::function<void(const Box&)> m_whileOpen;
    std::vector<Box> m_boxes;
    QTimer m_watch;
};

}  // namespace ravelkit::testing
