#include "face_button.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

const QColor kBorder(0x5a, 0x5a, 0x5a);

// Enter on the main keys or the keypad, alone: Ctrl+Enter and the like are left to others.
bool isEnter(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

FaceButton::FaceButton(QWidget* parent) : QPushButton(parent) {
    // The face is painted here, not by the style: no auto-default frame, no flat look.
    setAutoDefault(false);
}

void FaceButton::setFace(const QColor& face) {
    m_face = face;
    update();
}

void FaceButton::setCurrent(bool current) {
    if (m_current == current)
        return;
    m_current = current;
    setAccessibleDescription(current ? QStringLiteral("current colour") : QString());
    update();
}

QColor FaceButton::contrastingColour(const QColor& face) {
    // Relative luminance, weighted as the eye sees it.
    const double luminance = 0.299 * face.redF() + 0.587 * face.greenF() + 0.114 * face.blueF();
    return luminance > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

void FaceButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect();
    // The border is the button's outermost pixel all round, the face what it leaves: both filled
    // as areas. A line drawn along the edge would sit astride it and take half its width from
    // each side, which at more than one pixel to the point leaves face outside the border.
    painter.fillRect(frame, kBorder);
    painter.fillRect(frame.adjusted(1, 1, -1, -1), isDown() ? m_face.darker(125) : m_face);

    if (!icon().isNull()) {
        const QRect iconRect(QPoint(0, 0), iconSize());
        QRect target = iconRect;
        target.moveCenter(frame.center());
        icon().paint(&painter, target, Qt::AlignCenter,
                     isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }

    const QColor mark = contrastingColour(m_face);
    if (m_current) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(m_face);
        painter.setBrush(mark);
        QRectF dot(0, 0, 8, 8);
        dot.moveCenter(QRectF(frame).center());
        painter.drawEllipse(dot);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (hasFocus()) {
        // Every other pixel, as the system's own focus rectangle, but in the mark's colour.
        QPen pen(mark, 1);
        pen.setDashPattern({1.0, 1.0});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame.adjusted(2, 2, -3, -3));
    }
}

void FaceButton::keyPressEvent(QKeyEvent* event) {
    // Enter and the keypad's Enter press a focused button as Space does: down on the press,
    // clicked on the release. A held key repeats nothing, as with Space.
    if (isEnter(event)) {
        event->accept();
        if (!event->isAutoRepeat() && !isDown()) {
            m_enterDown = true;
            setDown(true);
        }
        return;
    }
    QPushButton::keyPressEvent(event);
}

void FaceButton::keyReleaseEvent(QKeyEvent* event) {
    if (isEnter(event)) {
        event->accept();
        if (!event->isAutoRepeat() && m_enterDown) {
            m_enterDown = false;
            if (isDown()) {
                setDown(false);
                click();
            }
        }
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

void FaceButton::focusOutEvent(QFocusEvent* event) {
    // Like Space, Enter held while the focus leaves presses nothing.
    if (m_enterDown) {
        m_enterDown = false;
        setDown(false);
    }
    QPushButton::focusOutEvent(event);
}
