#include "raised_frame.h"

#include "appearance.h"

#include <QPainter>

RaisedFrame::RaisedFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("raisedFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void RaisedFrame::paintEvent(QPaintEvent*) {
    using appearance::SystemColour;
    using appearance::systemColour;
    QPainter painter(this);
    const QRect outer = rect();
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    // Light from the top left: the outer line is lit above and left, in deep shade below and
    // right; the inner line repeats it a step softer. The shaded lines run the full length.
    const auto edge = [&painter](const QRect& r, const QColor& lit, const QColor& shaded) {
        painter.fillRect(r.left(), r.top(), r.width() - 1, 1, lit);
        painter.fillRect(r.left(), r.top(), 1, r.height() - 1, lit);
        painter.fillRect(r.left(), r.bottom(), r.width(), 1, shaded);
        painter.fillRect(r.right(), r.top(), 1, r.height(), shaded);
    };
    edge(outer, systemColour(SystemColour::ButtonLight), systemColour(SystemColour::DarkShadow));
    edge(inner, systemColour(SystemColour::ButtonHighlight),
         systemColour(SystemColour::ButtonShadow));
}
