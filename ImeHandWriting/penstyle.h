// The handwriting pad's pen settings: the four keys of the group
// "handwriting" of inputmethod.ini, read through the pad's own view of the
// settings file and turned into what the canvas draws with and when a lifted
// pen commits the first candidate.
//
//   handwriting/paint_color               colour number 1-7 ("1")
//   handwriting/paint_width               width step 0-2 ("0"), 2 × step + 2 pixels
//   handwriting/pen_lifting_screen_enable commit on pen lift (false)
//   handwriting/pen_lifting_screen_time   its delay in seconds ("2")
//
// Creating it writes the default of every shared key the file lacks (in one
// save), so the pad alone leaves a complete settings file. Reads come from the key cache
// filled at creation plus the pad's own writes: changes other programs make
// meanwhile are seen at the next start. GUI thread only.
#pragma once

#include <QColor>
#include <QMap>
#include <QString>
#include <QVariant>

#include "appconfiguration.h"

class PenStyle {
public:
    // The process-wide object, created on first use and never destroyed.
    static PenStyle* instance();

    // A separate object on the current settings file (the singleton is one of
    // these); tests build their own.
    PenStyle();

    int getPenColor();
    int getPenWidth();
    // The colour the pen draws in on the canvas of the light or dark theme;
    // a colour number but 2 to 7 draws as 1.
    QColor getPenRealColor(bool dark = false);
    int getPenRealWidth();
    void getOnScreenEnable(int& seconds, bool& enabled);

    // Each setter returns 0, or AppConfiguration::kWriteFailed when the file
    // could not be written; the pen then stays as stored.
    int setPenColor(QString number);
    int setPenWidth(QString step);
    // The switch and the delay, in one save.
    int setOnScreenEnable(QString seconds, bool enabled);
    // All four pen settings in one save: all of them are stored or none.
    int setPen(const QString& step, const QString& number, const QString& seconds, bool enabled);

    // The settings file, for telling the user which file refused a save.
    QString settingsFileName() const;

    // The colour of a colour number, by the pad's palette of seven, on the
    // canvas of the light or dark theme.
    static QColor colorOfNumber(int number, bool dark = false);

private:
    QVariant& cached(const char* key);

    static PenStyle* pen;
    AppConfiguration config;
    QMap<QString, QVariant>* cache;
};
