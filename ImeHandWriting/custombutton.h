// The upright side buttons of the line page: a tool button with its text
// under its icon and three icons (normal, pointer over it, pressed). There
// is no release handling: the pressed icon stays until the pointer leaves.
#pragma once

#include <QString>
#include <QToolButton>

class CustomeButton : public QToolButton {
    Q_OBJECT

public:
    explicit CustomeButton(QWidget* parent = nullptr);

    void setIcons(QString normal, QString hover, QString press);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString normalIcon;
    QString hoverIcon;
    QString pressIcon;
};
