// The notice every Qt program shows when a change could not be saved to the
// settings file (or another file of the user's, with a message of its own):
// the user learns that the change is gone and which file refused it, and the
// program then shows what is really stored.
#pragma once

#include <QString>

class QFontMetrics;
class QWidget;

namespace write_failure_notice {

// The first line of the notice's message.
extern const char kMessage[];

// `path` to fit `width` in `metrics`: the middle of its folder shortened,
// its file name whole (the end of the file name kept when even that is too
// wide).
QString shortenedPath(const QString& path, const QFontMetrics& metrics, int width);

// Runs the notice modally over `parent`, naming `fileName` after `message`
// (translated in this notice's context).
void show(QWidget* parent, const QString& fileName, const char* message = kMessage);

}  // namespace write_failure_notice
