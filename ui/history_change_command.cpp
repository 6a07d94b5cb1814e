#include "history_change_command.h"

#include <QDateTime>

#include <utility>

HistoryChangeCommand::HistoryChangeCommand(const HistoryChange& change,
                                           std::function<void(Step)> step)
    : m_step(std::move(step)) {
    // The part before the line break is the History window's line, the rest the menu's.
    const QString text = QString::fromStdString(change.text());
    setText(text + QStringLiteral(", ") +
            timeText(QDateTime::fromMSecsSinceEpoch(change.time, Qt::UTC)) + u'\n' + text);
}

QString HistoryChangeCommand::timeText(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    if (local.date() == QDate::currentDate())
        return local.toString(QStringLiteral("HH:mm"));
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
