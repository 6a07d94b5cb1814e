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
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    // Light from the top left: the outer line is lit above and left, in deep shade below and
    // right; the inner line repeats it a step softer.
    const auto edge = [&painter](const QRect& r, const QColor& lit, const QColor& shaded) {
        painter.setPen(lit);
        painter.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
        painter.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
        painter.setPen(shaded);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    edge(outer, systemColour(SystemColour::ButtonLight), systemColour(SystemColour::DarkShadow));
    edge(inner, systemColour(SystemColour::ButtonHighlight),
         systemColour(SystemColour::ButtonShadow));
}
