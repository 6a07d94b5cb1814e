#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class Dialogs;
class Form1;
class QLabel;

// The title window shown at start. A key that types a character, or a click on the picture,
// opens the main window (which asks for the ROM while the title is still up) and then hides
// the title for good. Given a ROM's path, the main window opens that file instead of asking.
class frmSplash : public QWidget {
    Q_OBJECT

public:
    explicit frmSplash(Dialogs& dialogs, std::optional<QString> romPath = std::nullopt,
                       QWidget* parent = nullptr);
    ~frmSplash() override;

    // The main window, once the title has handed over to it.
    Form1* mainWindow() const { return m_form.get(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void handOver();
    static bool producesCharacter(const QKeyEvent* event);

    Dialogs& m_dialogs;
    std::optional<QString> m_romPath;
    QLabel* m_picture = nullptr;
    std::unique_ptr<Form1> m_form;
};
