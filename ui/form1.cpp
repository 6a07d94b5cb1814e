#include "form1.h"

#include "appearance.h"
#include "dialogs.h"
#include "endzone_reader.h"
#include "face_button.h"
#include "help_text.h"
#include "name_field_font.h"
#include "rom_error.h"
#include "ui_form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace {

using appearance::twips;

// The colour buttons in the grid, row by row (three to a row): the colour each one gives, by
// its palette code, with the button's names in each half of the window and the colour its face
// shows.
struct ColourButton {
    PaletteCode colour;
    const char* left;
    const char* right;
    QColor face; // invalid: the system's active border colour
};

const ColourButton kColourButtons[] = {
    {0x2D, "Command11", "Command25", QColor()},         // gray
    {0x21, "Command20", "Command3", QColor(0x00FFFF)},  // light blue
    {0x17, "Command18", "Command5", QColor(0xFF8000)},  // orange
    {0x1C, "Command16", "Command7", QColor(0x008080)},  // teal
    {0x12, "Command12", "Command24", QColor(0x0000FF)}, // blue
    {0x16, "Command13", "Command23", QColor(0xFF0000)}, // red
    {0x28, "Command17", "Command6", QColor(0xFFFF00)},  // yellow
    {0x02, "Command19", "Command4", QColor(0x000080)},  // dark blue
    {0x07, "Command21", "Command2", QColor(0x800000)},  // dark red
    {0x18, "Command22", "Command1", QColor(0x808000)},  // gold
    {0x14, "Command14", "Command9", QColor(0x800080)},  // purple
    {0x1A, "Command15", "Command8", QColor(0x008000)},  // green
};

constexpr int kLeftColumn = 120;
constexpr int kRightColumn = 1740;
constexpr int kColumnStep = 420;
constexpr int kFirstRow = 1860;
constexpr int kRowStep = 360;

// What a name field shows as its placeholder when the end zone holds art that no name of this
// program would leave.
const QString kCustomArt = QStringLiteral("(custom art)");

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

bool isMenuShortcut(const QKeyEvent* key) {
    const QKeySequence pressed(key->keyCombination());
    return pressed == QKeySequence(Qt::CTRL | Qt::Key_H) ||
           pressed == QKeySequence(Qt::CTRL | Qt::Key_A);
}

bool isHistoryShortcut(const QKeyEvent* key, const QList<QAction*>& actions) {
    const QKeySequence pressed(key->keyCombination());
    return std::ranges::any_of(
        actions, [&](const QAction* action) { return action->shortcuts().contains(pressed); });
}

} // namespace

Form1::Form1(Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::Form1>()), m_dialogs(dialogs) {
    appearance::loadPictures();
    m_ui->setupUi(this);
    setUpWindow();
    createLabels();
    createNameFields();
    createSaveButtons();
    createColourButtons();
    createHelpPanel();
    createActions();
    noshowboxes();
    fixSize();
}

void Form1::setUpWindow() {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window,
                           appearance::systemColour(appearance::SystemColour::InactiveCaption));
    m_ui->centralWidget->setPalette(windowPalette);
    m_ui->centralWidget->setAutoFillBackground(true);
    // A ROM dropped anywhere on the window opens it, the name fields included (which would
    // otherwise take the file's path as text).
    setAcceptDrops(true);
}

void Form1::createLabels() {
    // The three labels form one control array: they share the name Label4 and are told apart
    // by their index.
    m_label4 = {m_ui->Label4_0, m_ui->Label4_1, m_ui->Label4_2};
    for (int index = 0; index < m_label4.size(); ++index) {
        m_label4[index]->setObjectName(QStringLiteral("Label4"));
        m_label4[index]->setProperty("index", index);
    }
    for (QLabel* label : m_label4 + QList<QLabel*>{m_ui->Label1, m_ui->Label2})
        label->setFont(appearance::labelFont());

    QPalette workspace = m_ui->Label5->palette();
    workspace.setColor(QPalette::Window,
                       appearance::systemColour(appearance::SystemColour::AppWorkspace));
    m_ui->Label5->setPalette(workspace);
}

QList<QWidget*> Form1::textFields() const {
    return {m_ui->Text1, m_ui->Text2, m_ui->Text3};
}

void Form1::createNameFields() {
    for (QWidget* field : textFields()) {
        QPalette tooltip = field->palette();
        tooltip.setColor(QPalette::Base,
                         appearance::systemColour(appearance::SystemColour::InfoBackground));
        field->setPalette(tooltip);
        // Ctrl+A and Ctrl+H open the About message and the help even while a text field,
        // which would take them for itself, has the focus.
        field->installEventFilter(this);
    }
    m_ui->Text1->setMaxLength(kMaxNameLength);
    m_ui->Text2->setMaxLength(kMaxNameLength);
    fitNameFields();
}

void Form1::createSaveButtons() {
    const QColor saveFace = appearance::systemColour(appearance::SystemColour::InactiveBorder);
    m_ui->Command10->setFace(saveFace);
    m_ui->Command26->setFace(saveFace);
}

void Form1::createHelpPanel() {
    // The help text is laid out when the panel first opens, not while nobody reads it.
    m_ui->Text3->viewport()->installEventFilter(this);
    m_ui->Text3->hide();
    m_ui->Text3->raise();
}

void Form1::createActions() {
    connect(m_ui->mnuOpenItem, &QAction::triggered, this, &Form1::loadRom);
    connect(m_ui->mnuExitItem, &QAction::triggered, qApp, &QApplication::quit,
            Qt::QueuedConnection);
    m_history.attach(m_ui->mnuUndoItem, m_ui->mnuRedoItem);
    connect(&m_history, &RomHistory::stepped, this, &Form1::showHistoryStep);
    connect(m_ui->mnuHelpQOB, &QAction::triggered, this, &Form1::showHelp);
    connect(qApp, &QApplication::focusChanged, this, &Form1::keepFocusOnHelp);
    connect(m_ui->mnuQOB, &QAction::triggered, this, &Form1::showAbout);
    connect(m_ui->Command10, &QPushButton::clicked, this, [this] { saveName(EndzoneSide::Left); });
    connect(m_ui->Command26, &QPushButton::clicked, this, [this] { saveName(EndzoneSide::Right); });
}

void Form1::fixSize() {
    m_ui->centralWidget->setFixedSize(twips(3105), twips(3855));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

Form1::~Form1() {
    // The application's focus signal would otherwise reach keepFocusOnHelp while the window's
    // children are taken down, when this is no longer a whole Form1.
    disconnect(qApp, nullptr, this, nullptr);
}

void Form1::fitNameFields() {
    // The fields keep their size; their font is chosen so that a full name of the widest
    // letters shows without scrolling. Both fields are alike, so one measure serves both.
    const QFont font = nameFieldFont(*m_ui->Text1);
    m_ui->Text1->setFont(font);
    m_ui->Text2->setFont(font);
}

void Form1::createColourButtons() {
    for (std::size_t i = 0; i < std::size(kColourButtons); ++i) {
        const ColourButton& button = kColourButtons[i];
        const EndzoneColour* const colour = colourWithCode(button.colour);
        Q_ASSERT(colour);
        const QColor face = button.face.isValid()
                                ? button.face
                                : appearance::systemColour(appearance::SystemColour::ActiveBorder);
        const int column = static_cast<int>(i % 3);
        const int row = static_cast<int>(i / 3);
        for (const EndzoneSide side : kEndzoneSides) {
            auto* widget = new FaceButton(m_ui->centralWidget);
            widget->setObjectName(
                QString::fromLatin1(side == EndzoneSide::Left ? button.left : button.right));
            widget->setAccessibleName(QString::fromLatin1(colour->name));
            widget->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(colour->name),
                                                             paletteCodeText(colour->code)));
            const int x =
                (side == EndzoneSide::Left ? kLeftColumn : kRightColumn) + column * kColumnStep;
            widget->setGeometry(twips(x), twips(kFirstRow + row * kRowStep), twips(435),
                                twips(375));
            widget->setFace(face);
            connect(widget, &QPushButton::clicked, this,
                    [this, side, colour] { setColour(side, *colour); });
            m_colourButtons.append({side, colour, widget});
        }
    }
    // Tab goes down the left half, then down the right half, as the eye reads the window.
    QList<QWidget*> order;
    for (const EndzoneSide side : kEndzoneSides) {
        if (side == EndzoneSide::Left)
            order.append({m_ui->Text1, m_ui->Command10});
        else
            order.append({m_ui->Text2, m_ui->Command26});
        for (const ColourButtonWidget& button : m_colourButtons)
            if (button.side == side)
                order.append(button.widget);
    }
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Form1::showboxes() {
    setEditingControlsVisible(true);
}

void Form1::noshowboxes() {
    setEditingControlsVisible(false);
}

void Form1::setEditingControlsVisible(bool visible) {
    QList<QWidget*> controls{m_ui->Label1, m_ui->Label2,    m_ui->Label5,   m_ui->Text1,
                             m_ui->Text2,  m_ui->Command10, m_ui->Command26};
    for (QLabel* label : m_label4)
        controls.append(label);
    for (const ColourButtonWidget& button : m_colourButtons)
        controls.append(button.widget);
    for (QWidget* control : controls)
        control->setVisible(visible);
}

void Form1::runStartUp(const std::optional<QString>& romPath) {
    const std::filesystem::path path =
        QFileInfo(romPath ? *romPath : m_dialogs.openRomFileName(this)).filesystemFilePath();
    // A Cancel leaves no file name, which cannot be opened: the same outcome as a rejected
    // file.
    const RomCheck check = m_editor.openRom(path);
    if (check.result == CheckResult::Supported) {
        useRom();
    } else {
        noshowboxes();
        // A file named from outside was meant to be opened: say first which one failed, and why.
        if (romPath && !romPath->isEmpty())
            m_dialogs.showMessage(this, check.refusal);
        m_dialogs.showMessage(this, QStringLiteral("You must first open a Tecmo Super Bowl rom."));
    }
}

void Form1::loadRom() {
    const QString path = m_dialogs.openRomFileName(this);
    if (path.isEmpty())
        return;
    openRom(QFileInfo(path).filesystemFilePath());
}

// What File > Load Rom does with the chosen file, and what a drop does with the dropped one.
void Form1::openRom(const std::filesystem::path& path) {
    switch (m_editor.openRom(path).result) {
    case CheckResult::Supported:
        useRom();
        break;
    case CheckResult::NotSupported:
        noshowboxes();
        m_history.clear();
        m_dialogs.showMessage(this, QStringLiteral("This is not a Tecmo Super Bowl rom."));
        break;
    case CheckResult::OpenFailed:
        break;
    }
}

void Form1::useRom() {
    m_history.clear();
    showboxes();
    showReadout();
}

// Shows what the ROM holds now: each end zone's name as the placeholder of its field (the
// field's own text stays as the user left it), and a mark on the button of each end zone's
// colour.
void Form1::showReadout() {
    RomReadout readout;
    try {
        readout = readEndzones(m_editor.RomPath());
    } catch (const RomError&) {
        // Seeing the names is a help, not a need: the edits say for themselves what is wrong
        // with the file.
        clearReadout();
        return;
    }
    for (const EndzoneSide side : kEndzoneSides) {
        const EndzoneReadout& shown = readout.side(side);
        (side == EndzoneSide::Left ? m_ui->Text1 : m_ui->Text2)
            ->setPlaceholderText(shown.name.readable ? shown.name.name : kCustomArt);
    }
    // Left bytes that disagree name no colour, so no button is marked.
    for (const ColourButtonWidget& button : m_colourButtons)
        button.widget->setCurrent(readout.side(button.side).colour.colour == button.colour);
}

void Form1::clearReadout() {
    m_ui->Text1->setPlaceholderText(QString());
    m_ui->Text2->setPlaceholderText(QString());
    for (const ColourButtonWidget& button : m_colourButtons)
        button.widget->setCurrent(false);
}

template <typename Edit> void Form1::runEdit(Edit edit) {
    QString text;
    try {
        text = edit();
        showReadout();
    } catch (const RomError& error) {
        // The file is as it was before the click: say why and let the user try again or pick
        // another ROM.
        text = error.message();
    }
    m_dialogs.showMessage(this, text);
}

void Form1::saveName(EndzoneSide side) {
    const QString name = (side == EndzoneSide::Left ? m_ui->Text1 : m_ui->Text2)->text();
    runEdit([&] {
        RomChange change;
        QString text = m_editor.writeEdit(RomEditor::nameEdit(side, name), &change);
        m_history.record(side, EndzonePart::Name, change);
        return text;
    });
}

void Form1::setColour(EndzoneSide side, const EndzoneColour& colour) {
    runEdit([&] {
        RomChange change;
        QString text = m_editor.writeEdit(RomEditor::colourEdit(side, colour), &change);
        m_history.record(side, EndzonePart::Colour, change);
        return text;
    });
}

void Form1::showHistoryStep(const QString& message) {
    showReadout();
    m_dialogs.showMessage(this, message);
}

void Form1::showAbout() {
    m_dialogs.showMessage(this, QStringLiteral("QOB (Quorvel) by Vantor"));
}

void Form1::showHelp() {
    QPlainTextEdit* help = m_ui->Text3;
    if (help->isVisible())
        return;
    if (help->document()->isEmpty())
        help->setPlainText(helpText());
    // The panel covers every other control, so it takes the keyboard while it is up; the
    // control that had it gets it back when the panel closes.
    m_focusBeforeHelp = focusWidget();
    help->show();
    help->setFocus(Qt::OtherFocusReason);
}

void Form1::hideHelp() {
    m_ui->Text3->hide();
    QWidget* previous = m_focusBeforeHelp;
    m_focusBeforeHelp = nullptr;
    if (previous && previous != m_ui->Text3 && previous->isVisible() && previous->isEnabled())
        previous->setFocus(Qt::OtherFocusReason);
    else if (m_ui->Text3->hasFocus())
        m_ui->Text3->clearFocus(); // nothing else is in view to take it
}

bool Form1::helpCoversControls(const QWidget* widget) const {
    // What the panel hides: the window's controls but the panel itself and the menu bar.
    return m_ui->Text3->isVisible() && widget && widget->window() == this &&
           widget != m_ui->Text3 && !m_ui->Text3->isAncestorOf(widget) &&
           !menuBar()->isAncestorOf(widget) && widget != menuBar();
}

bool Form1::focusNextPrevChild(bool next) {
    // Tab and Shift+Tab stay on the panel while it covers the window: no key may reach a
    // control the user cannot see.
    if (m_ui->Text3->isVisible()) {
        m_ui->Text3->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

void Form1::keepFocusOnHelp(QWidget*, QWidget* now) {
    // Whatever else moves the focus under the panel (a click cannot), it goes back to the panel.
    if (helpCoversControls(now))
        m_ui->Text3->setFocus(Qt::OtherFocusReason);
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    QApplication::quit();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->Text3->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        hideHelp();
        return true;
    }
    if ((watched == m_ui->Text1 || watched == m_ui->Text2) && handleRomDrag(event))
        return true;
    if (watched == m_ui->Text3 && event->type() == QEvent::ShortcutOverride &&
        isHistoryShortcut(static_cast<QKeyEvent*>(event), {m_ui->mnuUndoItem, m_ui->mnuRedoItem})) {
        // Taken by the help panel, which does nothing with it: no key changes the ROM behind
        // the panel.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride &&
        isMenuShortcut(static_cast<QKeyEvent*>(event))) {
        // Left unaccepted, the key goes on to the menu's shortcut.
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// A drag that carries files or addresses is the window's, wherever it is: one local file is
// accepted, anything else is refused, so that the cursor shows whether it can be dropped.
// Returns false for other events and for drags of plain text, which a name field takes.
bool Form1::handleRomDrag(QEvent* event) {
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
    if (type == QEvent::Drop) {
        // Opened once the drop is over: the message box that may follow must not hold up the
        // program the file came from.
        QMetaObject::invokeMethod(
            this, [this, path] { openRom(QFileInfo(path).filesystemFilePath()); },
            Qt::QueuedConnection);
    }
    return true;
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    if (!handleRomDrag(event))
        event->ignore();
}

void Form1::dragMoveEvent(QDragMoveEvent* event) {
    if (!handleRomDrag(event))
        event->ignore();
}

void Form1::dropEvent(QDropEvent* event) {
    if (!handleRomDrag(event))
        event->ignore();
}
