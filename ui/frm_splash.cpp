#include "frm_splash.h"

#include "appearance.h"
#include "form1.h"
#include "raised_frame.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

frmSplash::frmSplash(Dialogs& dialogs, std::optional<QString> romPath, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_dialogs(dialogs),
      m_romPath(std::move(romPath)) {
    setObjectName(QStringLiteral("frmSplash"));
    setFocusPolicy(Qt::StrongFocus);

    // The window is its client area with the fixed dialog border around it: the border takes
    // nothing of the picture.
    constexpr int border = RaisedFrame::kWidth;
    setContentsMargins(border, border, border, border);
    const QSize client(appearance::twips(5880), appearance::twips(3660));
    setFixedSize(client + QSize(2 * border, 2 * border));
    auto* clientArea = new QWidget(this);
    clientArea->setObjectName(QStringLiteral("clientArea"));
    clientArea->setGeometry(contentsRect());

    // One pixel wider and taller than the client area, so that it fills it to the edges.
    m_picture = new QLabel(clientArea);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setGeometry(0, 0, appearance::twips(5895), appearance::twips(3675));
    m_picture->setPixmap(appearance::titlePicture(devicePixelRatio()));
    m_picture->installEventFilter(this);

    auto* frame = new RaisedFrame(this);
    frame->setGeometry(rect());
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

bool frmSplash::producesCharacter(const QKeyEvent* event) {
    // Keys that type nothing (arrows, function keys, Shift alone) leave the title up, and so
    // do Tab and Delete, which move or erase rather than type, and Alt with a key, which is
    // an access key. Ctrl with a letter types a control character and counts as typing.
    if (event->text().isEmpty() || (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        return true;
    }
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    if (!producesCharacter(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    handOver();
}

bool frmSplash::focusNextPrevChild(bool) {
    // Tab is an ordinary key here: the title window has nothing to move the focus to.
    return false;
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    // The picture lies within the border, so a click on the border never reaches it.
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        handOver();
        return true;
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
