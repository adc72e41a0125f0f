#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

#include "Pictures.h"

namespace ravelkit {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap& picture) {
    m_pictureName.clear();
    m_picture = picture;
    m_scaledPicture = QPixmap();
    if (m_autoSize && !m_picture.isNull()) {
        resize(m_picture.deviceIndependentSize().toSize());
    }
    update();
}

void PictureBox::setPictureName(const QString& name) {
    m_picture = QPixmap();
    m_scaledPicture = QPixmap();
    m_pictureName = name;
    if (isVisible()) {
        decodeNamedPicture();
    }
    update();
}

const QPixmap& PictureBox::picture() {
    decodeNamedPicture();
    return m_picture;
}

// Most of the window's pictures are not on show at start-up (the holders of the step
// pictures, the pictures of pages not yet entered): they cost nothing until needed.
void PictureBox::decodeNamedPicture() {
    if (!m_pictureName.isEmpty()) {
        setPicture(Pictures::Load(m_pictureName));
    }
}

void PictureBox::showEvent(QShowEvent* event) {
    decodeNamedPicture();  // before the first paint, with the size the picture gives
    QWidget::showEvent(event);
}

void PictureBox::setEnabledCursor(Qt::CursorShape shape) {
    m_enabledCursor = shape;
    applyCursor();
}

// Drawn by hand: a QLabel would grey the picture of a disabled button.
void PictureBox::paintEvent(QPaintEvent* /*event*/) {
    decodeNamedPicture();
    if (m_picture.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QPoint(0, 0), PictureForScale(painter.device()->devicePixelRatio()));
}

// At a display scale whose pixels do not meet the picture's (125 % and 150 % show the
// double-size picture at five eighths and three quarters), the picture is scaled to the
// screen's pixels once, each pixel averaging the ones it covers. Drawn as it is, every
// fourth or so column and row of the words' strokes would be dropped at each paint.
const QPixmap& PictureBox::PictureForScale(qreal scale) {
    if (m_picture.devicePixelRatio() == scale) {
        return m_picture;
    }
    if (m_scaledPicture.isNull() || m_scaledPicture.devicePixelRatio() != scale) {
        const QSize pixels = (m_picture.deviceIndependentSize() * scale).toSize();
        m_scaledPicture = m_picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaledPicture.setDevicePixelRatio(scale);
    }
    return m_scaledPicture;
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    m_clicks.Press(*event);
    event->accept();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    m_clicks.DoubleClick();
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (m_clicks.Release(*event, *this)) {
        emit clicked();
    }
}

bool PictureBox::activate() {
    if (!isVisible() || !isEnabled()) {
        return false;
    }
    emit clicked();
    return true;
}

void PictureBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        m_clicks.Cancel();
        applyCursor();
    }
    QWidget::changeEvent(event);
}

// Qt shows the plain arrow over a disabled widget that has a cursor of its own; without
// one, the pointer of the window beneath shows, the hourglass included.
void PictureBox::applyCursor() {
    if (m_enabledCursor && isEnabled()) {
        setCursor(*m_enabledCursor);
    } else {
        unsetCursor();
    }
}

}  // namespace ravelkit
