#include "PictureButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOption>

#include "Pictures.h"

namespace ravelkit {

namespace {

// A text is laid out as on a label: tabs expanded, left to right.
constexpr int TextFlags = Qt::TextExpandTabs | Qt::TextForceLeftToRight;

}  // namespace

// Buttons are reached with Tab only: a click gives no focus, as a picture on the window
// never took it, so the focus mark is never seen by a user of the mouse.
PictureButton::PictureButton(Purpose purpose, QWidget* parent) : QAbstractButton(parent), m_purpose(purpose) {
    setFocusPolicy(purpose == Purpose::Button ? Qt::TabFocus : Qt::NoFocus);
    applyCursor();
}

void PictureButton::setPicture(const QPixmap& picture) {
    m_pictureName.clear();
    m_picture = picture;
    m_scaledPicture = QPixmap();
    if (m_autoSize && !m_picture.isNull()) {
        resize(m_picture.deviceIndependentSize().toSize());
    }
    update();
}

void PictureButton::setPictureName(const QString& name) {
    m_picture = QPixmap();
    m_scaledPicture = QPixmap();
    m_pictureName = name;
    if (isVisible()) {
        decodeNamedPicture();
    }
    update();
}

const QPixmap& PictureButton::picture() {
    decodeNamedPicture();
    return m_picture;
}

void PictureButton::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

// Most of the window's pictures are not on show at start-up (the holders of the step
// pictures, the pictures of pages not yet entered): they cost nothing until needed.
void PictureButton::decodeNamedPicture() {
    if (!m_pictureName.isEmpty()) {
        setPicture(Pictures::Load(m_pictureName));
    }
}

void PictureButton::showEvent(QShowEvent* event) {
    decodeNamedPicture();  // before the first paint, with the size the picture gives
    QAbstractButton::showEvent(event);
}

// The size a label of this text takes in this font.
QSize PictureButton::sizeHint() const {
    if (!m_picture.isNull()) {
        return m_picture.deviceIndependentSize().toSize();
    }
    const int flags = TextFlags | static_cast<int>(m_alignment & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    return fontMetrics().boundingRect(0, 0, 2000, 2000, flags, text()).size();
}

// Drawn by hand: a label would grey the picture of a disabled button.
void PictureButton::paintEvent(QPaintEvent* /*event*/) {
    decodeNamedPicture();
    QPainter painter(this);
    if (!m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QPoint(0, 0), PictureForScale(painter.device()->devicePixelRatio()));
    } else if (!text().isEmpty()) {
        DrawText(painter);
    }
    DrawFocusMark(painter);
}

// In the enabled colours always: like a picture, a text looks the same when disabled.
void PictureButton::DrawText(QPainter& painter) const {
    QStyleOption option;
    option.initFrom(this);
    if (!isEnabled()) {
        option.palette.setCurrentColorGroup(isActiveWindow() ? QPalette::Active : QPalette::Inactive);
    }
    const int flags = TextFlags | static_cast<int>(QStyle::visualAlignment(layoutDirection(), m_alignment));
    style()->drawItemText(&painter, rect(), flags, option.palette, true, text(), QPalette::WindowText);
}

// The style's focus frame over the picture, only when the focus came from the keyboard.
void PictureButton::DrawFocusMark(QPainter& painter) const {
    if (!hasFocus()) {
        return;
    }
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    if (!focus.state.testFlag(QStyle::State_KeyboardFocusChange)) {
        return;
    }
    focus.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

// At a display scale whose pixels do not meet the picture's (125 % and 150 % show the
// double-size picture at five eighths and three quarters), the picture is scaled to the
// screen's pixels once, each pixel averaging the ones it covers. Drawn as it is, every
// fourth or so column and row of the words' strokes would be dropped at each paint.
const QPixmap& PictureButton::PictureForScale(qreal scale) {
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

// Qt turns the second press of a double-click into a double-click event, which a button
// would take as one more press. Here it starts nothing, so a double-click counts as one
// click, as on the classic desktop: the user who double-clicks next moves one step, and
// a link opens once.
void PictureButton::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

// A key held down repeats, and Qt's shortcut of a button takes every repeat as one more
// click: Alt+N held a moment would walk through several steps. The shortcut is told to
// leave repeats alone once it has fired, since only then is its id known.
bool PictureButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        setShortcutAutoRepeat(static_cast<QShortcutEvent*>(event)->shortcutId(), false);
    }
    return QAbstractButton::event(event);
}

// Return presses the focused button as Space does, as on a dialog's buttons.
void PictureButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat()) {
            click();
        }
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// A picture to look at takes no press at all: the click goes to what lies beneath.
bool PictureButton::hitButton(const QPoint& position) const {
    return m_purpose != Purpose::Picture && QAbstractButton::hitButton(position);
}

void PictureButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        applyCursor();
    }
    QAbstractButton::changeEvent(event);
}

// The hand over a button or a link while it takes clicks. Qt shows the plain arrow over a
// disabled widget that has a cursor of its own; without one, the pointer of the window
// beneath shows, the hourglass included.
void PictureButton::applyCursor() {
    if (m_purpose != Purpose::Picture && isEnabled()) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

}  // namespace ravelkit
