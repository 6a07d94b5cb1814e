/*
 * Routes every drag over the window and its fields through answerRomDrag, refusing other drags
 * over the window itself. An accepted drop's path reaches the open callback later, through the
 * event loop.
 */
#include "rom_drop_target.h"

#include "rom_drop.h"

#include <QEvent>
#include <QWidget>

RomDropTarget::RomDropTarget(QWidget* window, const QList<QWidget*>& fields, Open open)
    : m_window(window), m_open(std::move(open)) {
    m_window->setAcceptDrops(true);
    m_window->installEventFilter(this);
    for (QWidget* field : fields)
        field->installEventFilter(this);
}

bool RomDropTarget::eventFilter(QObject* watched, QEvent* event) {
    QString path;
    // False here means a plain-text drag or another event, which a field handles itself.
    if (!answerRomDrag(event, &path)) {
        // Over the window itself, a drag of anything else is refused.
        const auto type = event->type();
        if (watched == m_window &&
            (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
            event->ignore();
            return true;
        }
        return false;
    }
    // The queued call runs open after the drop event returns, with copies of the callback and the
    // path.
    if (!path.isEmpty())
        QMetaObject::invokeMethod(
            this, [open = m_open, path] { open(path); }, Qt::QueuedConnection);
    return true;
}
