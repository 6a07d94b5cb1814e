#pragma once

#include <QString>

class QEvent;

// The answer to a drag over the main window. A drag that carries files or addresses is the
// window's, wherever it is: one local file is accepted, anything else is refused, so that the
// cursor shows whether it can be dropped. Returns false for other events and for drags of plain
// text, which a name field takes. When a drop of one local file is accepted, its path is put in
// *dropped.
bool answerRomDrag(QEvent* event, QString* dropped);
