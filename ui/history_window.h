#pragma once

#include <QDialog>

class QLabel;
class QUndoView;
class RomHistory;

// Edit > History...: the open ROM's changes, oldest first, each named as the Edit menu names it
// and with the time it was made. The line of the ROM as it is now is selected; a click on
// another line undoes or redoes every change up to it. Under the list, when the history reaches
// back no further than its first change, the reason.
class HistoryWindow : public QDialog {
    Q_OBJECT

public:
    HistoryWindow(RomHistory& history, QWidget* parent);

private:
    void showLimit();

    RomHistory& m_history;
    QUndoView* m_list;
    QLabel* m_limit;
};
