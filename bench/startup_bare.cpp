// The reference for QOB's start-up: a plain QMainWindow with as many widgets of each kind as
// QOB's main window (2 line edits, 26 buttons, 5 labels, a hidden text edit, two menus of two
// items), at the same size, with nothing styled, that ends at its first paint.
#include "first_paint.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaint painted(QStringLiteral("BareWindow"), &reportPaintedAndExit);
    app.installEventFilter(&painted);

    QMainWindow window;
    window.setObjectName(QStringLiteral("BareWindow"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Load Rom"));
    file->addAction(QStringLiteral("E&xit"));
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("Help"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    help->addAction(QStringLiteral("About"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));

    auto* central = new QWidget;
    window.setCentralWidget(central);
    central->setFixedSize(207, 257);
    // The labels draw the same characters as QOB's, word-wrapped and centred the same way, so
    // that both windows rasterise the same glyphs (in the default font here).
    const struct {
        const char* text;
        QRect geometry;
    } labels[] = {
        {"LEFT ENDZONE", QRect(8, 12, 85, 17)},
        {"RIGHT ENDZONE", QRect(116, 12, 85, 17)},
        {"LEFT ENDZONE COLOR", QRect(8, 92, 85, 29)},
        {"RIGHT ENDZONE COLOR", QRect(116, 92, 85, 29)},
        {"*CHANGING THE ENDZONE COLOR ALSO CHANGES MIDFIELD LOGO COLORS.", QRect(8, 224, 193, 33)},
    };
    for (const auto& label : labels) {
        auto* widget = new QLabel(QString::fromLatin1(label.text), central);
        widget->setGeometry(label.geometry);
        widget->setAlignment(Qt::AlignCenter);
        widget->setWordWrap(true);
    }
    for (int i = 0; i < 2; ++i)
        (new QLineEdit(central))->setGeometry(8 + 100 * i, 90, 90, 20);
    for (int i = 0; i < 26; ++i)
        (new QPushButton(central))->setGeometry(8 + 28 * (i % 7), 116 + 26 * (i / 7), 26, 24);
    auto* text = new QPlainTextEdit(central);
    text->setGeometry(0, 0, 207, 257);
    text->hide();

    window.show();
    return QApplication::exec();
}
