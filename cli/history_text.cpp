/*
 * Turns a ROM's change history into tab-separated lines or into one JSON object for qob-cli
 * history. Both forms walk history.changes in order and mark a change undone when its index is at
 * or past history.done. Each change is expanded through changeWords into one span for every end
 * zone part it wrote. The small helpers in the anonymous namespace name the part and the kind, and
 * build a span's JSON. The history's limit text closes the lines, or fills the JSON's limit
 * member.
 */
#include "history_text.h"

#include "storage/qt_text.h"

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

namespace {

QString partName(EndzonePart part) {
    return part == EndzonePart::Name ? QStringLiteral("name") : QStringLiteral("colour");
}

QString changeKind(const HistoryChange& change, bool undone) {
    const QString kind = change.revert ? QStringLiteral("revert") : QStringLiteral("edit");
    // With done at 2 and three changes, the third change (index 2) reads "edit (undone)".
    return undone ? kind + QStringLiteral(" (undone)") : kind;
}

QJsonObject spanJson(const ChangeWords& words) {
    return QJsonObject{{QStringLiteral("side"), qtText(sideName(words.side))},
                       {QStringLiteral("part"), partName(words.part)},
                       {QStringLiteral("before"), qtText(words.before)},
                       {QStringLiteral("after"), qtText(words.after)}};
}

} // namespace

QString historyLines(const History& history) {
    QString lines;
    for (std::size_t i = 0; i < history.changes.size(); ++i) {
        const HistoryChange& change = history.changes[i];
        // The stored time is milliseconds since the epoch in UTC, shown here in the machine's
        // local time.
        QStringList fields{QDateTime::fromMSecsSinceEpoch(change.time, Qt::UTC)
                               .toLocalTime()
                               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                           changeKind(change, i >= history.done)};
        for (const ChangeWords& words : changeWords(change))
            fields << qtText(sideName(words.side)) << partName(words.part) << qtText(words.before)
                   << qtText(words.after);
        lines += fields.join(u'\t') + u'\n';
    }
    // An empty limit text means there is no closing line.
    if (!history.limit.empty())
        lines += qtText(history.limit) + u'\n';
    return lines;
}

QJsonObject historyJson(const History& history) {
    QJsonArray changes;
    for (std::size_t i = 0; i < history.changes.size(); ++i) {
        const HistoryChange& change = history.changes[i];
        QJsonArray spans;
        for (const ChangeWords& words : changeWords(change))
            spans.append(spanJson(words));
        // The first span's four members are copied to the change's top level; a change with no
        // spans starts from an empty object.
        QJsonObject object = spans.isEmpty() ? QJsonObject() : spans.first().toObject();
        object.insert(QStringLiteral("time"),
                      QDateTime::fromMSecsSinceEpoch(change.time, Qt::UTC).toString(Qt::ISODate));
        object.insert(QStringLiteral("frontEnd"), change.frontEnd == FrontEnd::Window
                                                      ? QStringLiteral("window")
                                                      : QStringLiteral("command line"));
        object.insert(QStringLiteral("revert"), change.revert);
        object.insert(QStringLiteral("undone"), i >= history.done);
        object.insert(QStringLiteral("spans"), spans);
        changes.append(object);
    }
    return QJsonObject{{QStringLiteral("changes"), changes},
                       {QStringLiteral("limit"), history.limit.empty()
                                                     ? QJsonValue(QJsonValue::Null)
                                                     : QJsonValue(qtText(history.limit))}};
}
