#include "rom_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// The one local file that a drag carries, or an empty string: several files, a web address or
// anything else is not a ROM to open.
QString droppedRomPath(const QMimeData* mime) {
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    return urls.front().toLocalFile();
}

} // namespace

bool answerRomDrag(QEvent* event, QString* dropped) {
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData() || !drop->mimeData()->hasUrls())
        return false;
    const QString path = droppedRomPath(drop->mimeData());
    // The window only reads the file's path: it takes a copy or a link, never a move, which
    // would tell the file manager to delete the file.
    const Qt::DropActions offered = drop->possibleActions();
    const Qt::DropAction action = offered.testFlag(Qt::CopyAction)   ? Qt::CopyAction
                                  : offered.testFlag(Qt::LinkAction) ? Qt::LinkAction
                                                                     : Qt::IgnoreAction;
    if (path.isEmpty() || action == Qt::IgnoreAction) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(action);
    drop->accept();
    if (type == QEvent::Drop)
        *dropped = path;
    return true;
}
