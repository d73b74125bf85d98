// The pad's button pictures: ":/res/<stem>-inactive.svg" when resting on the
// light theme, ":/res/<stem>-dark.svg" when resting on the dark theme (a
// light grey: the slate grey of the light pictures sinks into the dark
// buttons, 1.3:1), and ":/res/<stem>-active.svg" while pointed at or pressed.
#pragma once

#include <QString>

#include "xpushbutton.h"

inline QString inactiveIcon(const QString& stem) { return QStringLiteral(":/res/%1-inactive.svg").arg(stem); }
inline QString activeIcon(const QString& stem) { return QStringLiteral(":/res/%1-active.svg").arg(stem); }
inline QString restingIcon(const QString& stem, bool dark) {
    return dark ? QStringLiteral(":/res/%1-dark.svg").arg(stem) : inactiveIcon(stem);
}

inline void setStateIcons(XPushButton* button, const QString& stem, bool dark) {
    button->setNormalIcon(restingIcon(stem, dark));
    button->setHoverIcon(activeIcon(stem));
    button->setPressIcon(activeIcon(stem));
}
