// A push button showing one of three icons: normal, while the pointer is
// over it, and while it is pressed. There is no release handling: after a
// click the pressed icon stays until the pointer leaves.
#pragma once

#include <QIcon>
#include <QPushButton>
#include <QString>

class XPushButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString normalIcon READ normalIcon WRITE setNormalIcon)
    Q_PROPERTY(QString hoverIcon READ hoverIcon WRITE setHoverIcon)
    Q_PROPERTY(QString pressIcon READ pressIcon WRITE setPressIcon)

public:
    explicit XPushButton(QWidget* parent = nullptr);
    XPushButton(const QString& normal, const QString& hover, const QString& press,
                QWidget* parent = nullptr);

    // The path each icon was set from; empty when it was given as an icon.
    QString normalIcon() const { return normalPath_; }
    QString hoverIcon() const { return hoverPath_; }
    QString pressIcon() const { return pressPath_; }

public slots:
    // A path that names no picture gives an empty icon.
    void setNormalIcon(const QString& path);
    void setHoverIcon(const QString& path);
    void setPressIcon(const QString& path);
    // The normal icon is shown at once; the other two wait for their state.
    void setNormalIcon(const QIcon& icon);
    void setHoverIcon(const QIcon& icon);
    void setPressIcon(const QIcon& icon);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QIcon normal_;
    QIcon hover_;
    QIcon press_;
    QString normalPath_;
    QString hoverPath_;
    QString pressPath_;
};
