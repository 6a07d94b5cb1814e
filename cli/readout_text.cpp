/*
 * Renders the end zone readout, one entry per side in kEndzoneSides order, as tab-separated lines
 * or as a JSON object keyed by the side's name. The lines turn each missing value into a fixed
 * placeholder for scripts. The JSON keeps the raw members (name positions, failed positions,
 * codes, the disagrees flag) and uses null where the lines would show a placeholder for the name
 * or the colour.
 */
#include "readout_text.h"

#include "storage/qt_text.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

QString readoutLines(const RomReadout& readout) {
    QString lines;
    for (EndzoneSide side : kEndzoneSides) {
        const EndzoneReadout& endzone = readout.side(side);
        const QString name =
            endzone.name.readable ? qtText(endzone.name.name) : QStringLiteral("(unreadable)");
        const ColourReadout& colour = endzone.colour;
        QString colourName;
        // A known colour wins over disagreement; without one, disagreeing bytes read "(mixed)" and
        // anything else reads "(unknown)".
        if (colour.colour)
            colourName = QString::fromLatin1(colour.colour->name);
        else if (colour.disagrees)
            colourName = QStringLiteral("(mixed)");
        else
            colourName = QStringLiteral("(unknown)");
        // The codes from shownColourCodes are joined with commas, so several codes share one
        // tab-separated field.
        lines += QStringList{qtText(sideName(side)), name, colourName,
                             qtLines(shownColourCodes(colour)).join(u',')}
                     .join(u'\t') +
                 u'\n';
    }
    return lines;
}

QJsonObject readoutJson(const RomReadout& readout) {
    QJsonObject object;
    for (EndzoneSide side : kEndzoneSides) {
        const EndzoneReadout& endzone = readout.side(side);
        QJsonArray failed;
        for (int position : endzone.name.failedPositions)
            failed.append(position);
        object.insert(qtText(sideName(side)),
                      QJsonObject{
                          {QStringLiteral("name"), endzone.name.readable
                                                       ? QJsonValue(qtText(endzone.name.name))
                                                       : QJsonValue(QJsonValue::Null)},
                          {QStringLiteral("positions"), endzone.name.positions},
                          {QStringLiteral("failedPositions"), failed},
                          {QStringLiteral("colour"),
                           endzone.colour.colour
                               ? QJsonValue(QString::fromLatin1(endzone.colour.colour->name))
                               : QJsonValue(QJsonValue::Null)},
                          {QStringLiteral("codes"),
                           QJsonArray::fromStringList(qtLines(colourCodeTexts(endzone.colour)))},
                          {QStringLiteral("disagrees"), endzone.colour.disagrees},
                      });
    }
    return object;
}
