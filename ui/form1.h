#pragma once

#include "editor/rom_editor.h"
#include "rom_history.h"

#include <QMainWindow>

#include <filesystem>
#include <memory>
#include <optional>

class ColourGrid;
class Dialogs;
class HelpPanel;
class HistoryWindow;
class QLabel;
class RomDropTarget;

namespace Ui {
class Form1;
}

// The working window: picks the ROM, shows the editing controls once a supported ROM is
// open, and turns each click on a SAVE or colour button into one edit of the ROM, confirmed in
// a message box.
class Form1 : public QMainWindow {
    Q_OBJECT

public:
    explicit Form1(Dialogs& dialogs, QWidget* parent = nullptr);
    ~Form1() override;

    // Asks for the ROM before the window is first shown, unless it was named from outside (the
    // command line, a file manager): then that file is checked without asking. With no
    // supported ROM the window opens with only its menu bar.
    void runStartUp(const std::optional<QString>& romPath = std::nullopt);

    const RomEditor& editor() const { return m_editor; }

    void showboxes();
    void noshowboxes();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void setUpWindow();
    void createLabels();
    void createNameFields();
    void createSaveButtons();
    void createColourButtons();
    void createActions();
    void fixSize();
    QList<QWidget*> textFields() const;
    void fitNameFields();
    void loadRom();
    void openRom(const std::filesystem::path& path);
    // Shows the editing controls for the ROM the editor has just accepted.
    void useRom();
    void showReadout();
    void clearReadout();
    void saveName(EndzoneSide side);
    void setColour(EndzoneSide side, const EndzoneColour& colour);
    void showHistoryStep(const QString& message);
    void showNotices(const std::vector<std::string>& notices);
    void revertToOriginal();
    void showHistory();
    void setHistoryItemsEnabled(bool enabled);
    void showAbout();
    QList<QWidget*> editingControls() const;
    template <typename Edit> void runEdit(Edit edit);

    std::unique_ptr<Ui::Form1> m_ui;
    Dialogs& m_dialogs;
    RomEditor m_editor;
    RomHistory m_history{m_editor};
    QList<QLabel*> m_label4;
    std::unique_ptr<ColourGrid> m_colourGrid;
    std::unique_ptr<HelpPanel> m_help;
    std::unique_ptr<RomDropTarget> m_romDrop;
    HistoryWindow* m_historyWindow = nullptr;
    bool m_centred = false;
};
