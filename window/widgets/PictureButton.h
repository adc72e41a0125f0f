#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QString>

namespace ravelkit {

// The window's one control that draws itself: a picture (the background, the picture
// holders), a picture that is clicked (the step buttons, previous, next, log in, the
// thumbnail, the sample-page area), or a text that is clicked (the links on the pages).
// Everything a click is comes from QAbstractButton: a press and a release on the control,
// nothing while it is disabled or hidden, Space, the shortcut, and for assistive
// technology the push-button role with its press action. What is its own: the drawing,
// its pointer, a double-click that counts once, and the focus mark.
//
// A picture is drawn at the control's top-left corner at its own size (smoothly scaled to
// the screen's pixels at a display scale such as 150 %) and looks the same when disabled;
// a text is drawn as a label draws it. Enabled, the control shows its own pointer (the
// hand, for a button); disabled, the pointer of the window beneath it.
class PictureButton final : public QAbstractButton {
    Q_OBJECT

public:
    // What the control is to the user, as assistive technology announces it: a picture
    // to look at (it takes no clicks and no focus), a button, or a link that opens a page
    // (clicked, but left out of the tab order so that the pages keep theirs).
    enum class Purpose { Picture, Button, Link };

    explicit PictureButton(Purpose purpose, QWidget* parent = nullptr);

    Purpose purpose() const { return m_purpose; }

    // The pixmap is shared with the caller, not copied; with auto-size on, the control
    // takes the picture's size.
    void setPicture(const QPixmap& picture);
    // The picture of the resources with this name (Pictures::Load), decoded only when it
    // is first needed: when the control is first shown, or when its picture is asked for
    // (a step button taking a holder's picture). Until then the control keeps its bounds.
    void setPictureName(const QString& name);
    // Decodes a picture given by name first, so the pixmap returned is the one shown.
    const QPixmap& picture();

    // On (the default): the control sizes itself to each picture it is given.
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }

    // Where a text lies within the control's bounds: left and vertically centred unless
    // set, as on a label.
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyCursor();
    void decodeNamedPicture();
    const QPixmap& PictureForScale(qreal scale);
    void DrawText(QPainter& painter) const;
    void DrawFocusMark(QPainter& painter) const;

    Purpose m_purpose;
    QPixmap m_picture;
    // The picture scaled to the pixels of a display scale it does not meet; null until
    // needed.
    QPixmap m_scaledPicture;
    // The name of a picture not yet decoded; empty once it has been.
    QString m_pictureName;
    bool m_autoSize = true;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

}  // namespace ravelkit
