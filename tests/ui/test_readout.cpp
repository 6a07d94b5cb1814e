// What the main window shows of the ROM before anything is changed: each end zone's name as
// the placeholder of its field and a mark on the button of its colour; and a ROM dropped on
// the window.
#include "core_text.h"
#include "editor/rom_editor.h"
#include "face_button.h"
#include "form_controls.h"
#include "fs_path.h"
#include "game/endzone_colour_writer.h"
#include "main_window_fixture.h"
#include "synthetic_rom.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

using synthetic::RomOnDisk;

namespace {

// Takes the image by value and returns the copy with each byte of the patch written at its offset.
// The caller's image changes only if it assigns the result.
QByteArray withPatch(QByteArray image, const RomPatch& patch) {
    for (const BytePatch& byte : patch)
        image[qsizetype(byte.offset)] = static_cast<char>(byte.value);
    return image;
}

// A linear search of kEndzoneColours by name. qFatal ends the test run on an unknown name, so a
// misspelt colour in a data row cannot pass silently.
const EndzoneColour& colourNamed(const char* name) {
    for (const EndzoneColour& colour : kEndzoneColours)
        if (qstrcmp(colour.name, name) == 0)
            return colour;
    qFatal("no colour %s", name);
}

// A ROM whose end zones show these names ("" leaves the synthetic ROM's random tiles) and
// colours (nullptr leaves a random code).
QByteArray romShowing(const QString& left, const QString& right, const char* leftColour,
                      const char* rightColour) {
    // Names are patched before colours, each patch laid on the result of the one before. Every
    // argument left empty or null leaves the synthetic ROM's own bytes for that part.
    QByteArray image = synthetic::romImage();
    if (!left.isEmpty())
        image = withPatch(image, RomEditor::nameEdit(EndzoneSide::Left, utf8(left)).patch);
    if (!right.isEmpty())
        image = withPatch(image, RomEditor::nameEdit(EndzoneSide::Right, utf8(right)).patch);
    if (leftColour)
        image = withPatch(image, colourPatch(EndzoneSide::Left, colourNamed(leftColour)));
    if (rightColour)
        image = withPatch(image, colourPatch(EndzoneSide::Right, colourNamed(rightColour)));
    return image;
}

// What the user sees of the readout, in one line: both placeholders and the marked buttons,
// each by the colour it names for a screen reader.
QString readoutShown(const QWidget* form) {
    // A button counts as marked if either isCurrent() or its screen-reader description says so.
    // When only one of the two holds, " (half marked)" is appended, so any expected string without
    // that suffix fails on the disagreement.
    QStringList marked;
    for (const FaceButton* button : form->findChildren<FaceButton*>()) {
        const bool described = button->accessibleDescription() == "current colour";
        if (button->isCurrent() || described)
            marked << button->objectName() + "=" + button->accessibleName() +
                          (button->isCurrent() && described ? "" : " (half marked)");
    }
    // Sorting makes the result independent of findChildren's order. The strings compare character
    // by character, so "Command21=dark red" comes before "Command3=light blue".
    marked.sort();
    // Example: placeholders BEARS and TITANS with two marks give "[BEARS] [TITANS] Command21=dark
    // red, Command3=light blue". With no marks, the line ends in a space after the second bracket.
    return QStringLiteral("[%1] [%2] %3")
        .arg(form->findChild<QLineEdit*>("Text1")->placeholderText(),
             form->findChild<QLineEdit*>("Text2")->placeholderText(), marked.join(", "));
}

} // namespace

class TestReadout : public QObject {
    Q_OBJECT

private slots:
    void atStartUp_data();
    void atStartUp();
    void afterNameWrite();
    void afterColourWrite_data();
    void afterColourWrite();
    void afterSwitchingRom();
    void afterRejectedRom();
    void readErrorLeavesWindowWorking();
    void tooltips_data();
    void tooltips();
    void drop_data();
    void drop();
};

void TestReadout::atStartUp_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("shown");

    // Names are given in lower case and expected in upper case in the placeholders.
    QTest::newRow("names and colours")
        << romShowing("bears", "titans", "dark red", "light blue")
        << "[BEARS] [TITANS] Command21=dark red, Command3=light blue";
    QTest::newRow("same colour on both sides")
        << romShowing("a", "ab", "gray", "gray") << "[A] [AB] Command11=gray, Command25=gray";
    // The unpatched synthetic ROM yields "(custom art)" in both placeholders and no marked button.
    QTest::newRow("tiles no name of QOB leaves, codes of no listed colour")
        << synthetic::romImage() << "[(custom art)] [(custom art)] ";
    QTest::newRow("one side readable")
        << romShowing("", "colts", nullptr, "green") << "[(custom art)] [COLTS] Command8=green";
    QTest::newRow("an end zone with no name")
        << romShowing("  ", "w", "teal", nullptr) << "[] [] Command16=teal";

    // Both sides start red, so after one left byte is changed only the right side's red button,
    // Command23, stays marked.
    QByteArray disagreeing = romShowing("bears", "titans", "red", "red");
    disagreeing[0x2C41E] = 0x21; // the left end zone's second byte: light blue
    QTest::newRow("left bytes disagree: neither is marked")
        << disagreeing << "[BEARS] [TITANS] Command23=red";
}

void TestReadout::atStartUp() {
    QFETCH(QByteArray, image);
    QFETCH(QString, shown);
    RomOnDisk rom(image);

    MainWindowFixture window(rom.path());

    QCOMPARE(editingControlsState(&window.form), "shown");
    QCOMPARE(readoutShown(&window.form), shown);
    // The fields' own text stays empty: the names are only placeholders.
    QCOMPARE(window.find<QLineEdit>("Text1")->text(), QString());
    QCOMPARE(window.find<QLineEdit>("Text2")->text(), QString());
    // Loading only reads: the file on disk must still be byte for byte the image it was made from.
    QOB_COMPARE_IMAGE(rom.bytes(), image);
}

void TestReadout::afterNameWrite() {
    RomOnDisk rom(romShowing("bears", "titans", "red", "blue"));
    MainWindowFixture window(rom.path());
    auto* left = window.find<QLineEdit>("Text1");
    auto* right = window.find<QLineEdit>("Text2");

    // Typing alone writes nothing. The left SAVE (Command10) writes the name, and the placeholder
    // then shows it as read back from the ROM.
    QTest::keyClicks(left, "lions");
    QTest::mouseClick(window.find("Command10"), Qt::LeftButton);
    QCOMPARE(readoutShown(&window.form), "[LIONS] [TITANS] Command13=red, Command24=blue");
    QCOMPARE(left->text(), "lions"); // as the user left it

    // A name with gaps reads back with its gaps; an empty SAVE changes nothing.
    QTest::keyClicks(right, "w.z");
    QTest::mouseClick(window.find("Command26"), Qt::LeftButton);
    left->clear();
    // Saving the emptied left field only reports that nothing changed, and the left placeholder
    // keeps LIONS.
    QTest::mouseClick(window.find("Command10"), Qt::LeftButton);
    QCOMPARE(readoutShown(&window.form), "[LIONS] [.] Command13=red, Command24=blue");
    // One message per SAVE, in click order.
    QCOMPARE(window.dialogs.messages,
             (QStringList{"The left endzone name has been changed to LIONS.",
                          "The right endzone name has been changed to W.Z.",
                          "No changes were made to the left endzone."}));
}

void TestReadout::afterColourWrite_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");

    QTest::newRow("left") << "Command15"
                          << "[BEARS] [TITANS] Command15=green, Command24=blue";
    QTest::newRow("right") << "Command1"
                           << "[BEARS] [TITANS] Command13=red, Command1=gold";
    QTest::newRow("the colour it already has") << "Command13"
                                               << "[BEARS] [TITANS] Command13=red, Command24=blue";
}

void TestReadout::afterColourWrite() {
    QFETCH(QString, button);
    QFETCH(QString, shown);
    RomOnDisk rom(romShowing("bears", "titans", "red", "blue"));
    MainWindowFixture window(rom.path());

    // Each click gives exactly one message, whether the colour changes or is already set.
    QTest::mouseClick(window.find(button), Qt::LeftButton);

    QCOMPARE(readoutShown(&window.form), shown);
    QCOMPARE(window.dialogs.messages.size(), 1);
}

void TestReadout::afterSwitchingRom() {
    RomOnDisk first(romShowing("bears", "titans", "red", "blue"));
    RomOnDisk second(romShowing("colts", "", "purple", nullptr));
    MainWindowFixture window(first.path());
    QTest::keyClicks(window.find<QLineEdit>("Text2"), "jets");

    // Loading another ROM replaces the placeholders and marks, but keeps the text the user typed
    // into a field.
    window.loadRom(second.path());

    QCOMPARE(readoutShown(&window.form), "[COLTS] [(custom art)] Command14=purple");
    QCOMPARE(window.find<QLineEdit>("Text2")->text(), "jets");
    QCOMPARE(window.dialogs.messages, QStringList{});
}

void TestReadout::afterRejectedRom() {
    RomOnDisk accepted(romShowing("bears", "titans", "red", "blue"));
    QByteArray unsigned_ = romShowing("colts", "jets", "green", "gold");
    // Zeroing the signature byte is what makes the file rejected as not a Tecmo Super Bowl rom.
    unsigned_[synthetic::kSignatureOffset] = 0x00;
    RomOnDisk rejected(unsigned_);
    MainWindowFixture window(accepted.path());

    // The rejected file is never read: what stays behind the hidden controls is the accepted
    // ROM's readout.
    window.loadRom(rejected.path());
    QCOMPARE(editingControlsState(&window.form), "hidden");
    QCOMPARE(readoutShown(&window.form), "[BEARS] [TITANS] Command13=red, Command24=blue");

    // Picking a ROM again reads it anew.
    synthetic::writeFile(accepted.path(), romShowing("lions", "", "gray", "orange"));
    // The same path now holds new contents, so a readout cached from the first load would still
    // show BEARS instead of LIONS.
    window.loadRom(accepted.path());
    QCOMPARE(editingControlsState(&window.form), "shown");
    QCOMPARE(readoutShown(&window.form), "[LIONS] [(custom art)] Command11=gray, Command5=orange");
    // Only the rejection produced a message; neither successful load added one.
    QCOMPARE(window.dialogs.messages, QStringList{"This is not a Tecmo Super Bowl rom."});
}

void TestReadout::readErrorLeavesWindowWorking() {
    // The signature is there, so the ROM is accepted, but the file ends before the right end
    // zone's name: it cannot be read, and the edits refuse it for themselves.
    RomOnDisk rom(synthetic::romImage(0x2CD00));
    const QByteArray before = rom.bytes();
    MainWindowFixture window(rom.path());

    QCOMPARE(editingControlsState(&window.form), "shown");
    // With neither name readable, both placeholders are empty, no button is marked, and the load
    // itself shows no message.
    QCOMPARE(readoutShown(&window.form), "[] [] ");
    QCOMPARE(window.dialogs.messages, QStringList{});

    QTest::keyClicks(window.find<QLineEdit>("Text1"), "bears");
    QCOMPARE(window.find<QLineEdit>("Text1")->text(), "bears");
    QTest::mouseClick(window.find("Command10"), Qt::LeftButton);
    // One SAVE and one colour click. Each is refused with its own message, and the file is left
    // unchanged.
    QTest::mouseClick(window.find("Command4"), Qt::LeftButton);
    QCOMPARE(window.dialogs.messages.size(), 2);
    for (const QString& message : std::as_const(window.dialogs.messages))
        QVERIFY2(message.endsWith(": the file is too short to be a Tecmo Super Bowl rom."),
                 qPrintable(message));
    QOB_COMPARE_IMAGE(rom.bytes(), before);

    // A readable ROM picked afterwards shows again.
    RomOnDisk good(romShowing("bears", "titans", "red", "blue"));
    window.loadRom(good.path());
    QCOMPARE(readoutShown(&window.form), "[BEARS] [TITANS] Command13=red, Command24=blue");
    // And a read that fails after a shown readout clears it rather than leave it stale.
    synthetic::writeFile(good.path(), synthetic::romImage(0x2CD00));
    window.loadRom(good.path());
    QCOMPARE(readoutShown(&window.form), "[] [] ");
}

void TestReadout::tooltips_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tooltip");

    const char* rows[][3] = {
        {"Command11", "Command25", "gray (0x2D)"},
        {"Command20", "Command3", "light blue (0x21)"},
        {"Command18", "Command5", "orange (0x17)"},
        {"Command16", "Command7", "teal (0x1C)"},
        {"Command12", "Command24", "blue (0x12)"},
        {"Command13", "Command23", "red (0x16)"},
        {"Command17", "Command6", "yellow (0x28)"},
        {"Command19", "Command4", "dark blue (0x02)"},
        {"Command21", "Command2", "dark red (0x07)"},
        {"Command22", "Command1", "gold (0x18)"},
        {"Command14", "Command9", "purple (0x14)"},
        {"Command15", "Command8", "green (0x1A)"},
    };
    for (const auto& row : rows) {
        // Each colour gives two rows, one per side, tagged with the tooltip text and the side.
        QTest::addRow("%s, left", row[2]) << row[0] << row[2];
        QTest::addRow("%s, right", row[2]) << row[1] << row[2];
    }
}

void TestReadout::tooltips() {
    QFETCH(QString, button);
    QFETCH(QString, tooltip);
    // A default RomOnDisk is enough, because the tooltips are compared against fixed strings for
    // every button.
    RomOnDisk rom;
    MainWindowFixture window(rom.path());

    QCOMPARE(window.find(button)->toolTip(), tooltip);
}

void TestReadout::drop_data() {
    QTest::addColumn<QString>("target");  // where the drag is let go
    QTest::addColumn<QString>("payload"); // what it carries
    QTest::addColumn<bool>("accepted");   // whether the cursor says it can be dropped
    QTest::addColumn<QString>("shown");   // the readout afterwards ("hidden": controls hidden)
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("offered"); // the actions the drag source allows
    QTest::addColumn<int>("action");  // the one the window takes

    // before is the first ROM's readout, expected whenever a drop loads nothing; after is the
    // second ROM's readout.
    const QString before = "[BEARS] [TITANS] Command13=red, Command24=blue";
    const QString after = "[COLTS] [JETS] Command15=green, Command1=gold";
    const QStringList none{};
    // Every action is offered, and in these rows the window is expected to choose a copy.
    const int all = int(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    const int copy = Qt::CopyAction;
    const int ignore = Qt::IgnoreAction;
    // Each case is tried both on the window itself and on the left name field, which must hand the
    // drop to the window instead of taking it as text.
    for (const char* target : {"Form1", "Text1"}) {
        QTest::addRow("a ROM, on %s", target)
            << target << "rom" << true << after << none << all << copy;
        QTest::addRow("a rejected file, on %s", target)
            << target << "rejected" << true << "hidden"
            << QStringList{"This is not a Tecmo Super Bowl rom."} << all << copy;
        // A folder is accepted by the cursor, but it loads nothing and shows no message, so the
        // readout stays as before.
        QTest::addRow("a folder, on %s", target)
            << target << "folder" << true << before << none << all << copy;
        QTest::addRow("two files, on %s", target)
            << target << "two" << false << before << none << all << ignore;
        QTest::addRow("a web address, on %s", target)
            << target << "web" << false << before << none << all << ignore;
    }
    // The window never takes the file away from where it was dragged from.
    QTest::newRow("a ROM offered as a link")
        << "Form1"
        << "rom" << true << after << none << int(Qt::LinkAction) << int(Qt::LinkAction);
    // With only MoveAction offered, there is no action the window will take, so the drag is
    // refused at enter and nothing loads.
    QTest::newRow("a ROM offered only to be moved")
        << "Form1"
        << "rom" << false << before << none << int(Qt::MoveAction) << ignore;
}

void TestReadout::drop() {
    QFETCH(QString, target);
    QFETCH(QString, payload);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    QFETCH(int, offered);
    QFETCH(int, action);
    const Qt::DropActions actions(offered);
    RomOnDisk first(romShowing("bears", "titans", "red", "blue"));
    // The file name holds a space, so the file URL must convert back to the same local path for
    // the load to find it.
    RomOnDisk second(romShowing("colts", "jets", "green", "gold"), "Second Rom.nes");
    QByteArray unsigned_ = synthetic::romImage();
    unsigned_[synthetic::kSignatureOffset] = 0x00;
    RomOnDisk rejected(unsigned_);
    MainWindowFixture window(first.path());
    // Messages from start-up are cleared so that only what the drop says is compared.
    window.dialogs.messages.clear();

    QMimeData mime;
    if (payload == "rom")
        mime.setUrls({QUrl::fromLocalFile(second.path())});
    else if (payload == "rejected")
        mime.setUrls({QUrl::fromLocalFile(rejected.path())});
    else if (payload == "folder")
        mime.setUrls({QUrl::fromLocalFile(second.dir())});
    else if (payload == "two")
        mime.setUrls({QUrl::fromLocalFile(second.path()), QUrl::fromLocalFile(rejected.path())});
    else if (payload == "web")
        mime.setUrls({QUrl("https://example.org/rom.nes")});
    QWidget* widget = target == "Form1" ? static_cast<QWidget*>(&window.form) : window.find(target);
    const QPoint point = widget->rect().center();

    // The drag is replayed by sending enter, move and drop events straight to the widget. The move
    // must be accepted too, or a real cursor would show the drop as refused while it moves.
    QDragEnterEvent enter(point, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    if (accepted)
        QCOMPARE(int(enter.dropAction()), action);
    QDragMoveEvent move(point, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QCOMPARE(move.isAccepted(), accepted);
    if (accepted) {
        // Only an accepted drag gets a drop event, as with a real drag.
        QDropEvent dropped(point, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &dropped);
        QVERIFY(dropped.isAccepted());
        QCOMPARE(int(dropped.dropAction()), action);
        // Lets any work the drop queued run before the window is checked.
        QCoreApplication::processEvents();
    }

    if (shown == "hidden")
        QCOMPARE(editingControlsState(&window.form), "hidden");
    else
        QCOMPARE(readoutShown(&window.form), shown);
    QCOMPARE(window.dialogs.messages, messages);
    QCOMPARE(window.dialogs.fileDialogs, 1); // a drop asks for no file
    // The field keeps no text even when the drop landed on it, so the URL was not inserted as
    // typed text.
    QCOMPARE(window.find<QLineEdit>("Text1")->text(), QString());
    // The editor's path follows the readout: the second ROM's after a successful load, otherwise
    // still the first, including after a rejected file.
    QCOMPARE(window.form.editor().RomPath(),
             fsPath(shown.startsWith("[COLTS]") ? second.path() : first.path()));
}

QTEST_MAIN(TestReadout)
#include "test_readout.moc"
