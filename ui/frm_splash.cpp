#include "frm_splash.h"

#include "appearance.h"
#include "form1.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace {

constexpr int twips(int value) {
    return value / 15;
}

} // namespace

frmSplash::frmSplash(Dialogs& dialogs, std::optional<QString> romPath, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_dialogs(dialogs),
      m_romPath(std::move(romPath)), m_picture(new QLabel(this)) {
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(twips(5880), twips(3660));
    setFocusPolicy(Qt::StrongFocus);

    // One pixel wider and taller than the window, so that it fills it to the edges.
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setGeometry(0, 0, twips(5895), twips(3675));
    appearance::loadPictures();
    // Through QIcon, which picks title@2x.png on a screen with two pixels to the point.
    m_picture->setPixmap(
        QIcon(QStringLiteral(":/qob/title.png")).pixmap(QSize(393, 245), devicePixelRatio()));
    m_picture->installEventFilter(this);
}

frmSplash::~frmSplash() = default;

void frmSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (const QScreen* screen = this->screen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    activateWindow();
    setFocus();
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    // Keys that type nothing (arrows, function keys, Shift alone) leave the title up.
    if (event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    handOver();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            m_picture->rect().contains(mouse->position().toPoint())) {
            handOver();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSplash::handOver() {
    if (m_form)
        return;
    m_form = std::make_unique<Form1>(m_dialogs);
    m_form->runStartUp(m_romPath);
    m_form->show();
    m_form->activateWindow();
    hide();
}
