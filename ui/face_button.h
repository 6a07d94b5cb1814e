#pragma once

#include <QColor>
#include <QPushButton>

// A push button with a flat face of one colour and a thin dark border, as the SAVE and colour
// buttons have. It draws its own keyboard focus mark in a colour that stands out on its face
// (the style's dotted frame disappears on dark faces), can be marked as the end zone's current
// colour, and is pressed by Enter as by Space.
class FaceButton : public QPushButton {
    Q_OBJECT

public:
    explicit FaceButton(QWidget* parent = nullptr);

    QColor face() const { return m_face; }
    void setFace(const QColor& face);

    // Marks the button as holding the colour the end zone has now: a dot in the middle of the
    // face, and "current colour" for screen readers.
    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);

    // Black on light faces, white on dark ones: the colour of the marks drawn on this face.
    static QColor contrastingColour(const QColor& face);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QColor m_face;
    bool m_current = false;
    bool m_enterDown = false; // pressed by Enter, to be clicked by its release
};
