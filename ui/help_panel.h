#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMainWindow;
class QPlainTextEdit;
class QWidget;

// The help panel's text: 24 lines, each ended by a carriage return and a line feed.
QString helpText();

// The help panel that lies over every control of the main window: it shows the help text, closes
// on a double-click inside it, and holds the keyboard while it is up, so that no key reaches a
// control the user cannot see.
class HelpPanel : public QObject {
    Q_OBJECT

public:
    // Takes charge of panel, a child of window, hidden and raised above its siblings. While the
    // panel has the focus, the shortcuts of keptOut do nothing.
    HelpPanel(QPlainTextEdit* panel, QMainWindow* window, QList<QAction*> keptOut);

    // Shows the panel and gives it the keyboard; the control that had it gets it back on hide.
    void show();
    void hide();

    // What Tab and Shift+Tab do while the panel is up: they leave the focus on it. False when the
    // panel is hidden and the window moves the focus itself.
    bool keepTabFocus(bool next);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool coversControls(const QWidget* widget) const;
    void keepFocus(QWidget* old, QWidget* now);

    QPlainTextEdit* m_panel;
    QMainWindow* m_window;
    QList<QAction*> m_keptOut;
    QPointer<QWidget> m_focusBeforeHelp;
};
