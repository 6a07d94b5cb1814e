#pragma once

#include <QWidget>

// A thin raised frame, as Windows draws around a dialog: two lines of 3D shades along the edges
// of the widget it is laid over. It paints only the frame and lets every mouse event through to
// what lies beneath.
class RaisedFrame : public QWidget {
    Q_OBJECT

public:
    // The frame's width in pixels on each side.
    static constexpr int kWidth = 2;

    explicit RaisedFrame(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
