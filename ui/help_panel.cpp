#include "help_panel.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

// Some lines end in a space; they are kept as written.
const char* const kHelpLines[] = {
    "::::::::::::::",
    "QOB (Quorvel)",
    "::::::::::::::",
    "BY VANTOR",
    "",
    "",
    "INTRODUCTION",
    "-------------",
    "QOB is a program that enables the user to change the name and color of the endzones in the "
    "NES Tecmo Super Bowl rom. ",
    "",
    "HOW TO USE",
    "-----------",
    "When you start QOB a dialog will pop up prompting you to select a TSB rom for NES.",
    "",
    "CHANGING ENDZONE NAME- To change the endzone name simply type in the name you want into the "
    "textbox and click save. The name cannot exceed 9 letters. Also w's and z's are not supported. "
    "If you use a word with w's or z's it will leave a blank where that letter goes. ",
    "",
    "CHANGING ENDZONE COLOR- To change the endzone color simply click on the color you want to "
    "change it to. By doing this you will also change the midfield logo,stripe and tecmo(35yd "
    "line) logo color. ",
    "",
    "FILE OPEN- Use this to open another TSB rom to edit.",
    "",
    "QOB HELP- Use this to view this help document. To close help just double-click inside the "
    "help box.",
    "",
    "",
    "DOUBLE CLICK TO CLOSE HELP",
};

bool isShortcutOf(const QKeyEvent* key, const QList<QAction*>& actions) {
    const QKeySequence pressed(key->keyCombination());
    return std::ranges::any_of(
        actions, [&](const QAction* action) { return action->shortcuts().contains(pressed); });
}

} // namespace

QString helpText() {
    QString text;
    for (const char* line : kHelpLines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}

HelpPanel::HelpPanel(QPlainTextEdit* panel, QMainWindow* window, QList<QAction*> keptOut)
    : m_panel(panel), m_window(window), m_keptOut(std::move(keptOut)) {
    m_panel->viewport()->installEventFilter(this);
    m_panel->installEventFilter(this);
    m_panel->hide();
    m_panel->raise();
    connect(qApp, &QApplication::focusChanged, this, &HelpPanel::keepFocus);
}

void HelpPanel::show() {
    if (m_panel->isVisible())
        return;
    // The help text is laid out when the panel first opens, not while nobody reads it.
    if (m_panel->document()->isEmpty())
        m_panel->setPlainText(helpText());
    // The panel covers every other control, so it takes the keyboard while it is up; the
    // control that had it gets it back when the panel closes.
    m_focusBeforeHelp = m_window->focusWidget();
    m_panel->show();
    m_panel->setFocus(Qt::OtherFocusReason);
}

void HelpPanel::hide() {
    m_panel->hide();
    QWidget* previous = m_focusBeforeHelp;
    m_focusBeforeHelp = nullptr;
    if (previous && previous != m_panel && previous->isVisible() && previous->isEnabled())
        previous->setFocus(Qt::OtherFocusReason);
    else if (m_panel->hasFocus())
        m_panel->clearFocus(); // nothing else is in view to take it
}

bool HelpPanel::coversControls(const QWidget* widget) const {
    // What the panel hides: the window's controls but the panel itself and the menu bar.
    const QWidget* menuBar = m_window->menuBar();
    return m_panel->isVisible() && widget && widget->window() == m_window && widget != m_panel &&
           !m_panel->isAncestorOf(widget) && !menuBar->isAncestorOf(widget) && widget != menuBar;
}

bool HelpPanel::keepTabFocus(bool next) {
    if (!m_panel->isVisible())
        return false;
    m_panel->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void HelpPanel::keepFocus(QWidget*, QWidget* now) {
    // Whatever else moves the focus under the panel (a click cannot), it goes back to the panel.
    if (coversControls(now))
        m_panel->setFocus(Qt::OtherFocusReason);
}

bool HelpPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_panel->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        hide();
        return true;
    }
    if (watched == m_panel && event->type() == QEvent::ShortcutOverride &&
        isShortcutOf(static_cast<QKeyEvent*>(event), m_keptOut)) {
        // Taken by the panel, which does nothing with it.
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
