// The references for QOB's start-up: a plain QMainWindow with as many widgets of each kind as
// QOB's main window (2 line edits, 26 buttons, 5 labels, a hidden text edit, two menus of two
// items), at the same size, with nothing styled, that ends at its first paint. With --title it
// takes QOB's road there: a frameless title window of QOB's size showing a picture of that size
// first, which opens the window on a key, pressed as soon as the title has been painted, and
// then hides.
//   bench_startup_bare [--title]
#include "first_paint.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstring>
#include <memory>

namespace {

std::unique_ptr<QMainWindow> bareWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->setObjectName(QStringLiteral("BareWindow"));
    QMenu* file = window->menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Load Rom"));
    file->addAction(QStringLiteral("E&xit"));
    QMenu* help = window->menuBar()->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("Help"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    help->addAction(QStringLiteral("About"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));

    auto* central = new QWidget;
    window->setCentralWidget(central);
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
    return window;
}

// A frameless window of QOB's title window's size, filled by a picture of its size; a key opens
// the bare window and hides the title.
class TitleWindow : public QWidget {
public:
    TitleWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
        setObjectName(QStringLiteral("BareTitle"));
        setFixedSize(396, 248);
        QPixmap picture(393, 245);
        picture.fill(Qt::darkGreen);
        auto* label = new QLabel(this);
        label->setGeometry(2, 2, 393, 245);
        label->setPixmap(picture);
    }

protected:
    void keyPressEvent(QKeyEvent*) override {
        if (m_window)
            return;
        m_window = bareWindow();
        m_window->show();
        m_window->activateWindow();
        hide();
    }

private:
    std::unique_ptr<QMainWindow> m_window;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaint painted(QStringLiteral("BareWindow"), &reportPaintedAndExit);
    app.installEventFilter(&painted);

    if (argc > 1 && std::strcmp(argv[1], "--title") == 0) {
        TitleWindow title;
        FirstPaint titlePainted(QStringLiteral("BareTitle"), [&title] { pressKey(&title); });
        app.installEventFilter(&titlePainted);
        title.show();
        return QApplication::exec();
    }

    const std::unique_ptr<QMainWindow> window = bareWindow();
    window->show();
    return QApplication::exec();
}
