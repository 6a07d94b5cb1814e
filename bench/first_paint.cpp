/*
 * Runs inside the started programs. FirstPaint spots the first paint of the named window, pressKey
 * gets a user past a title window, and reportPaintedAndExit hands the paint time to the benchmark
 * and ends the process.
 */
#include "first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

FirstPaint::FirstPaint(QString windowName, std::function<void()> action)
    : m_windowName(std::move(windowName)), m_action(std::move(action)) {}

bool FirstPaint::eventFilter(QObject* watched, QEvent* event) {
    // m_seen lets only the first matching paint count; later paints of that window, or of any
    // other, pass through untouched.
    if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window->objectName() == m_windowName) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] { m_action(); });
        }
    }
    // The base result is returned, so the paint event is never consumed and the frame is still
    // drawn.
    return QObject::eventFilter(watched, event);
}

void pressKey(QObject* titleWindow) {
    QCoreApplication::postEvent(titleWindow, new QKeyEvent(QEvent::KeyPress, Qt::Key_A,
                                                           Qt::NoModifier, QStringLiteral("a")));
}

void reportPaintedAndExit() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    // _Exit skips destructors and atexit handlers, so teardown costs nothing extra; stdout is
    // flushed by hand first because _Exit does not flush it.
    std::_Exit(0);
}
