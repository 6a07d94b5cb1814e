#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Watches the whole application for the first paint of a top-level window with the given
// objectName, and runs the action once that frame has been painted (queued, so that every
// child of the window has had its paint event first).
class FirstPaint : public QObject {
public:
    FirstPaint(QString windowName, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_windowName;
    std::function<void()> m_action;
    bool m_seen = false;
};

// Posts to a title window the key press of a user who types "a" as soon as it shows.
void pressKey(QObject* titleWindow);

// Prints the monotonic clock in nanoseconds on one line to stdout and ends the process at
// once: the benchmark takes the time of the first paint from that line and the peak memory
// from the process's end.
[[noreturn]] void reportPaintedAndExit();
