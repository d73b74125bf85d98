// What a pad shows when its text was not typed: the module, or the link
// while no module could be reached, answered that the field the user meant
// no longer had the focus in time (typing_stamp.h). A short notice beside
// the pad, gone after a few seconds; nothing else changes.
#pragma once

#include <QString>

class QWidget;

// The notice for `text`.
QString notTypedNotice(const QString& text);
// Shows it at the top left of `pad`.
void showNotTypedNotice(QWidget* pad, const QString& text);
