#include "form1.h"

#include "appearance.h"
#include "base/rom_error.h"
#include "colour_grid.h"
#include "dialogs.h"
#include "help_panel.h"
#include "history_window.h"
#include "name_field_font.h"
#include "rom_drop_target.h"
#include "storage/qt_text.h"
#include "ui_form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>

namespace {

using appearance::twips;

// What a name field shows as its placeholder when the end zone holds art that no name of this
// program would leave.
const QString kCustomArt = QStringLiteral("(custom art)");

bool isMenuShortcut(const QKeyEvent* key) {
    const QKeySequence pressed(key->keyCombination());
    return pressed == QKeySequence(Qt::CTRL | Qt::Key_H) ||
           pressed == QKeySequence(Qt::CTRL | Qt::Key_A);
}

// Whether a name field leaves the key to the Edit menu's Undo or Redo: it keeps them for its
// own typing only while it has typing to take back or make again.
bool leftToEditMenu(const QLineEdit* field, const QKeyEvent* key, const QAction* undo,
                    const QAction* redo) {
    const QKeySequence pressed(key->keyCombination());
    if (undo->shortcuts().contains(pressed))
        return !field->isUndoAvailable();
    if (redo->shortcuts().contains(pressed))
        return !field->isRedoAvailable();
    return false;
}

} // namespace

Form1::Form1(Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::Form1>()), m_dialogs(dialogs) {
    m_ui->setupUi(this);
    setUpWindow();
    createLabels();
    createNameFields();
    createSaveButtons();
    createColourButtons();
    m_help = std::make_unique<HelpPanel>(m_ui->Text3, this,
                                         QList<QAction*>{m_ui->mnuUndoItem, m_ui->mnuRedoItem});
    createActions();
    noshowboxes();
    fixSize();
}

void Form1::setUpWindow() {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(appearance::windowIcon());
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window,
                           appearance::systemColour(appearance::SystemColour::InactiveCaption));
    m_ui->centralWidget->setPalette(windowPalette);
    m_ui->centralWidget->setAutoFillBackground(true);
    m_romDrop = std::make_unique<RomDropTarget>(
        this, QList<QWidget*>{m_ui->Text1, m_ui->Text2},
        [this](const QString& path) { openRom(QFileInfo(path).filesystemFilePath()); });
}

void Form1::createLabels() {
    // The three labels form one control array: they share the name Label4 and are told apart
    // by their index.
    m_label4 = {m_ui->Label4_0, m_ui->Label4_1, m_ui->Label4_2};
    for (int index = 0; index < m_label4.size(); ++index) {
        m_label4[index]->setObjectName(QStringLiteral("Label4"));
        m_label4[index]->setProperty("index", index);
    }
    appearance::setLabelFont(m_label4 + QList<QLabel*>{m_ui->Label1, m_ui->Label2});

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
    const QIcon savePicture = appearance::savePicture();
    for (FaceButton* save : {m_ui->Command10, m_ui->Command26}) {
        save->setFace(saveFace);
        save->setIcon(savePicture);
    }
}

void Form1::createActions() {
    connect(m_ui->mnuOpenItem, &QAction::triggered, this, &Form1::loadRom);
    connect(m_ui->mnuExitItem, &QAction::triggered, qApp, &QApplication::quit,
            Qt::QueuedConnection);
    m_history.attach(m_ui->mnuUndoItem, m_ui->mnuRedoItem);
    connect(&m_history, &RomHistory::stepped, this, &Form1::showHistoryStep);
    connect(m_ui->mnuRevertItem, &QAction::triggered, this, &Form1::revertToOriginal);
    connect(m_ui->mnuHistoryItem, &QAction::triggered, this, &Form1::showHistory);
    connect(m_ui->mnuHelpQOB, &QAction::triggered, m_help.get(), &HelpPanel::show);
    connect(m_ui->mnuQOB, &QAction::triggered, this, &Form1::showAbout);
    connect(m_ui->Command10, &QPushButton::clicked, this, [this] { saveName(EndzoneSide::Left); });
    connect(m_ui->Command26, &QPushButton::clicked, this, [this] { saveName(EndzoneSide::Right); });
}

void Form1::fixSize() {
    m_ui->centralWidget->setFixedSize(twips(3105), twips(3855));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

Form1::~Form1() = default;

void Form1::fitNameFields() {
    // The fields keep their size; their font is chosen so that a full name of the widest
    // letters shows without scrolling. Both fields are alike, so one measure serves both.
    const QFont font = nameFieldFont(*m_ui->Text1);
    m_ui->Text1->setFont(font);
    m_ui->Text2->setFont(font);
}

void Form1::createColourButtons() {
    m_colourGrid = std::make_unique<ColourGrid>(
        m_ui->centralWidget,
        [this](EndzoneSide side, const EndzoneColour& colour) { setColour(side, colour); });
    m_colourGrid->setTabOrder(m_ui->Text1, m_ui->Command10, m_ui->Text2, m_ui->Command26);
}

QList<QWidget*> Form1::editingControls() const {
    QList<QWidget*> controls{m_ui->Label1, m_ui->Label2,    m_ui->Label5,   m_ui->Text1,
                             m_ui->Text2,  m_ui->Command10, m_ui->Command26};
    for (QLabel* label : m_label4)
        controls.append(label);
    return controls + m_colourGrid->buttons();
}

void Form1::showboxes() {
    for (QWidget* control : editingControls())
        control->show();
}

void Form1::noshowboxes() {
    for (QWidget* control : editingControls())
        control->hide();
}

void Form1::runStartUp(const std::optional<QString>& romPath) {
    const std::filesystem::path path =
        QFileInfo(romPath ? *romPath : m_dialogs.openRomFileName(this)).filesystemFilePath();
    // A Cancel leaves no file name, which cannot be opened: the same outcome as a rejected
    // file.
    const RomCheck check = m_editor.openRom(path);
    if (check.result == CheckResult::Supported) {
        useRom();
        showNotices(check.notices);
    } else {
        noshowboxes();
        // A file named from outside was meant to be opened: say first which one failed, and why.
        if (romPath && !romPath->isEmpty())
            m_dialogs.showMessage(this, qtText(check.refusal));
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
    const RomCheck check = m_editor.openRom(path);
    switch (check.result) {
    case CheckResult::Supported:
        useRom();
        showNotices(check.notices);
        break;
    case CheckResult::NotSupported:
        noshowboxes();
        m_history.clear();
        setHistoryItemsEnabled(false);
        m_dialogs.showMessage(this, QStringLiteral("This is not a Tecmo Super Bowl rom."));
        break;
    case CheckResult::OpenFailed:
        break;
    }
}

void Form1::useRom() {
    m_history.sync();
    setHistoryItemsEnabled(true);
    showboxes();
    showReadout();
}

// Shows what the ROM holds now: each end zone's name as the placeholder of its field (the
// field's own text stays as the user left it), and a mark on the button of each end zone's
// colour.
void Form1::showReadout() {
    RomReadout readout;
    try {
        readout = m_editor.readout();
    } catch (const RomError&) {
        // Seeing the names is a help, not a need: the edits say for themselves what is wrong
        // with the file.
        clearReadout();
        return;
    }
    for (const EndzoneSide side : kEndzoneSides) {
        const EndzoneReadout& shown = readout.side(side);
        (side == EndzoneSide::Left ? m_ui->Text1 : m_ui->Text2)
            ->setPlaceholderText(shown.name.readable ? qtText(shown.name.name) : kCustomArt);
    }
    m_colourGrid->markCurrent(readout);
}

void Form1::clearReadout() {
    m_ui->Text1->setPlaceholderText(QString());
    m_ui->Text2->setPlaceholderText(QString());
    m_colourGrid->clearMarks();
}

template <typename Edit> void Form1::runEdit(Edit edit) {
    QString text;
    try {
        text = qtText(edit());
        showReadout();
    } catch (const RomError& error) {
        // The file is as it was before the click: say why and let the user try again or pick
        // another ROM.
        text = qtText(error.message());
    }
    m_history.sync();
    m_dialogs.showMessage(this, text);
    showNotices(m_editor.takeNotices());
}

void Form1::saveName(EndzoneSide side) {
    const QLineEdit* field = side == EndzoneSide::Left ? m_ui->Text1 : m_ui->Text2;
    runEdit([&] { return m_editor.setEndzoneName(side, utf8Text(field->text())); });
}

void Form1::setColour(EndzoneSide side, const EndzoneColour& colour) {
    runEdit([&] { return m_editor.setEndzoneColour(side, colour); });
}

void Form1::showHistoryStep(const QString& message) {
    showReadout();
    m_dialogs.showMessage(this, message);
    showNotices(m_editor.takeNotices());
}

// What opening the ROM or writing a change found that the user should know, one box each.
void Form1::showNotices(const std::vector<std::string>& notices) {
    for (const std::string& notice : notices)
        m_dialogs.showWarning(this, qtText(notice));
}

void Form1::revertToOriginal() {
    if (m_dialogs.askYesNo(this, QStringLiteral("Revert the end zones of this rom to what they "
                                                "held before QOB first changed them?")))
        m_history.revertToOriginal();
}

void Form1::showHistory() {
    if (!m_historyWindow)
        m_historyWindow = new HistoryWindow(m_history, this);
    m_historyWindow->show();
    m_historyWindow->raise();
    m_historyWindow->activateWindow();
}

// Revert to Original and History have a ROM to work on only while its controls are shown.
void Form1::setHistoryItemsEnabled(bool enabled) {
    m_ui->mnuRevertItem->setEnabled(enabled);
    m_ui->mnuHistoryItem->setEnabled(enabled);
}

void Form1::showAbout() {
    m_dialogs.showMessage(this, QStringLiteral("QOB (Quorvel) by Vantor"));
}

bool Form1::focusNextPrevChild(bool next) {
    return m_help->keepTabFocus(next) || QMainWindow::focusNextPrevChild(next);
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
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* nameField = qobject_cast<const QLineEdit*>(watched);
        if (isMenuShortcut(key) ||
            (nameField && leftToEditMenu(nameField, key, m_ui->mnuUndoItem, m_ui->mnuRedoItem))) {
            // Left unaccepted, the key goes on to the menu's shortcut.
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
