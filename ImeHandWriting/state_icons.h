// The pad's button pictures come in pairs: ":/res/<stem>-inactive.svg" when
// resting and ":/res/<stem>-active.svg" while pointed at or pressed.
#pragma once

#include <QString>

#include "xpushbutton.h"

inline QString inactiveIcon(const QString& stem) { return QStringLiteral(":/res/%1-inactive.svg").arg(stem); }
inline QString activeIcon(const QString& stem) { return QStringLiteral(":/res/%1-active.svg").arg(stem); }

inline void setStateIcons(XPushButton* button, const QString& stem) {
    button->setNormalIcon(inactiveIcon(stem));
    button->setHoverIcon(activeIcon(stem));
    button->setPressIcon(activeIcon(stem));
}
