#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <optional>

#include "ClickTracker.h"

namespace ravelkit {

// A picture on the window that can be clicked: the background, the step buttons, the
// previous, next and log-in pictures, the thumbnail and the hidden picture holders.
// It draws its picture at its top-left corner at its own size (smoothly scaled to the
// screen's pixels at a display scale such as 150 %), and looks the same when disabled.
// Enabled, it shows its own pointer (the hand, for a button); disabled, it takes no
// clicks and shows the pointer of the window beneath it.
class PictureBox final : public QWidget {
    Q_OBJECT

public:
    // What the box is to the user, as assistive technology announces it: a picture to
    // look at, a button, or a link that opens a page.
    enum class Purpose { Picture, Button, Link };

    explicit PictureBox(QWidget* parent = nullptr);

    // The pixmap is shared with the caller, not copied; with auto-size on, the box
    // takes the picture's size.
    void setPicture(const QPixmap& picture);
    // The picture of the resources with this name (Pictures::Load), decoded only when it
    // is first needed: when the box is first shown, or when its picture is asked for
    // (a step button taking a holder's picture). Until then the box keeps its bounds.
    void setPictureName(const QString& name);
    // Decodes a picture given by name first, so the pixmap returned is the one shown.
    const QPixmap& picture();

    // On (the default): the box sizes itself to each picture it is given.
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }

    // The pointer shown while the box is enabled.
    void setEnabledCursor(Qt::CursorShape shape);
    std::optional<Qt::CursorShape> enabledCursor() const { return m_enabledCursor; }

    void setPurpose(Purpose purpose) { m_purpose = purpose; }
    Purpose purpose() const { return m_purpose; }

    // A press that does not come from the mouse (a key, assistive technology): the same
    // click, when the box can take one, that is when it is shown and enabled. Returns
    // whether it clicked.
    bool activate();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyCursor();
    void decodeNamedPicture();
    const QPixmap& PictureForScale(qreal scale);

    QPixmap m_picture;
    // The picture scaled to the pixels of a display scale it does not meet; null until
    // needed.
    QPixmap m_scaledPicture;
    // The name of a picture not yet decoded; empty once it has been.
    QString m_pictureName;
    bool m_autoSize = true;
    ClickTracker m_clicks;
    std::optional<Qt::CursorShape> m_enabledCursor;
    Purpose m_purpose = Purpose::Picture;
};

}  // namespace ravelkit
