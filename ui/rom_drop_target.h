#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// Makes a window open a ROM dropped anywhere on it, its text fields included (which would
// otherwise take the file's path as text). Each drag is answered as answerRomDrag says; drags of
// plain text are left to the fields.
class RomDropTarget : public QObject {
    Q_OBJECT

public:
    using Open = std::function<void(const QString& path)>;

    // Watches window and fields, children of it; open runs with the dropped file's path once
    // the drop is over, so that a message box it brings does not hold up the program the file
    // came from.
    RomDropTarget(QWidget* window, const QList<QWidget*>& fields, Open open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Open m_open;
};
