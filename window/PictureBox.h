#pragma once

#include <QPixmap>
#include <QWidget>
#include <optional>

namespace ravelkit {

// A picture on the window that can be clicked: the background, the step buttons, the
// previous, next and log-in pictures, the thumbnail and the hidden picture holders.
// It draws its picture at its top-left corner, unscaled, and looks the same when
// disabled. Enabled, it shows its own pointer (the hand, for a button); disabled, it
// takes no clicks and shows the pointer of the window beneath it.
class PictureBox final : public QWidget {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The pixmap is shared with the caller, not copied; with auto-size on, the box
    // takes the picture's size.
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }

    // On (the default): the box sizes itself to each picture it is given.
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }

    // The pointer shown while the box is enabled.
    void setEnabledCursor(Qt::CursorShape shape);
    std::optional<Qt::CursorShape> enabledCursor() const { return m_enabledCursor; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyCursor();

    QPixmap m_picture;
    bool m_autoSize = true;
    bool m_pressed = false;
    std::optional<Qt::CursorShape> m_enabledCursor;
};

}  // namespace ravelkit
