/*
 * Builds the History dialog as a QUndoView over the RomHistory's stack, with a label under it
 * giving the history's limit. A click on a line sets the stack's index, which RomHistory turns
 * into editor steps. Each sync or clear emits synced, which refreshes the label.
 */
#include "history_window.h"

#include "rom_history.h"

#include <QLabel>
#include <QUndoView>
#include <QVBoxLayout>

HistoryWindow::HistoryWindow(RomHistory& history, QWidget* parent)
    : QDialog(parent), m_history(history), m_list(new QUndoView(history.stack(), this)),
      m_limit(new QLabel(this)) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("History"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_list->setObjectName(QStringLiteral("List1"));
    // The first line is the ROM as it was before the oldest change listed.
    m_list->setEmptyLabel(QStringLiteral("Before these changes"));
    m_limit->setObjectName(QStringLiteral("Label1"));
    m_limit->setWordWrap(true);
    m_limit->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_limit);
    resize(280, 240);

    connect(&m_history, &RomHistory::synced, this, &HistoryWindow::showLimit);
    // The history may have been synced before this window existed, so the label is filled once
    // here.
    showLimit();
}

void HistoryWindow::showLimit() {
    m_limit->setText(m_history.limit());
    // With no limit the label is hidden, leaving no blank space under the list.
    m_limit->setVisible(!m_history.limit().isEmpty());
}
