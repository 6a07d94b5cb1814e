#include "endzone_change_command.h"

#include "endzone_colour_writer.h"
#include "endzone_name.h"
#include "rom_file.h"

#include <QStringList>

#include <utility>

namespace {

// A name as the readout reads it: the name, "blank" for an end zone without letters, or the
// art that no name of the program leaves.
QString nameNow(const NameReadout& name, EndzoneChangeCommand::Step step) {
    if (!name.readable)
        return step == EndzoneChangeCommand::Step::Undo ? QStringLiteral("its earlier art")
                                                        : QStringLiteral("custom art");
    return name.name.isEmpty() ? QStringLiteral("blank") : name.name;
}

// A colour as the readout reads it: its name, or the palette codes of bytes that hold none of
// the twelve colours ("0x3B", or "0x3B and 0x0F" when the left end zone's two bytes disagree).
QString colourNow(const ColourReadout& colour) {
    if (colour.colour)
        return QString::fromLatin1(colour.colour->name);
    return shownColourCodes(colour).join(QStringLiteral(" and "));
}

} // namespace

EndzoneChangeCommand::EndzoneChangeCommand(EndzoneSide side, EndzonePart part, RomChange change)
    : m_side(side), m_part(part), m_change(std::move(change)) {
    QString sideWord = sideName(side);
    sideWord[0] = sideWord[0].toUpper();
    setText(QStringLiteral("%1 Endzone %2")
                .arg(sideWord,
                     part == EndzonePart::Name ? QStringLiteral("Name") : QStringLiteral("Color")));
}

bool EndzoneChangeCommand::write(const RomEditor& editor, Step step) const {
    if (step == Step::Undo)
        return rewriteSpan(editor.RomPath(), m_change.first, m_change.after, m_change.before);
    return rewriteSpan(editor.RomPath(), m_change.first, m_change.before, m_change.after);
}

// The words the program's own confirmations begin with.
QString EndzoneChangeCommand::subject() const {
    return m_part == EndzonePart::Name ? nameSubject(m_side) : colourSubject(m_side);
}

QString EndzoneChangeCommand::confirmation(Step step, const EndzoneReadout* now) const {
    const bool back = step == Step::Undo;
    if (!now)
        return subject() + (back ? QStringLiteral(" has been changed back.")
                                 : QStringLiteral(" has been changed again."));
    const QString value =
        m_part == EndzonePart::Name ? nameNow(now->name, step) : colourNow(now->colour);
    return QStringLiteral("%1 has been changed %2to %3.")
        .arg(subject(), back ? QStringLiteral("back ") : QString(), value);
}

QString EndzoneChangeCommand::refusal(Step step) const {
    return QStringLiteral("%1 has been changed by another program since; nothing was %2.")
        .arg(subject(), step == Step::Undo ? QStringLiteral("undone") : QStringLiteral("redone"));
}
