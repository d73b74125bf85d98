#include "penstyle.h"

#include <QSettings>

namespace {

const char kColor[] = "handwriting/paint_color";
const char kWidth[] = "handwriting/paint_width";
const char kLiftEnabled[] = "handwriting/pen_lifting_screen_enable";
const char kLiftSeconds[] = "handwriting/pen_lifting_screen_time";
// The one shared key only the pad writes a default for.
const char kAutoSync[] = "user_info/auto_sync_userdict_enable";

const char* const kPalette[] = {"#4A5061", "#1987F6", "#4AC45F", "#F5A623", "#BD10E0", "#FA0220", "#909399"};

}  // namespace

PenStyle* PenStyle::pen = nullptr;

PenStyle* PenStyle::instance() {
    if (!pen) pen = new PenStyle();
    return pen;
}

PenStyle::PenStyle() : config(nullptr, {{kAutoSync, false}}), cache(&config.keyCache()) {}

QString PenStyle::settingsFileName() const { return config.settings()->fileName(); }

QVariant& PenStyle::cached(const char* key) { return (*cache)[QLatin1String(key)]; }

int PenStyle::getPenColor() { return cached(kColor).toInt(); }

int PenStyle::getPenWidth() { return cached(kWidth).toInt(); }

QColor PenStyle::colorOfNumber(int number) {
    if (number < 2 || number > 7) number = 1;
    return QColor(QLatin1String(kPalette[number - 1]));
}

QColor PenStyle::getPenRealColor() { return colorOfNumber(getPenColor()); }

int PenStyle::getPenRealWidth() { return 2 * getPenWidth() + 2; }

void PenStyle::getOnScreenEnable(int& seconds, bool& enabled) {
    seconds = cached(kLiftSeconds).toInt();
    enabled = cached(kLiftEnabled).toBool();
}

int PenStyle::setPenColor(QString number) { return config.writeConfigurationByNode(kColor, number); }

int PenStyle::setPenWidth(QString step) { return config.writeConfigurationByNode(kWidth, step); }

int PenStyle::setOnScreenEnable(QString seconds, bool enabled) {
    return config.writeConfigurationByNodes({{kLiftEnabled, enabled}, {kLiftSeconds, seconds}});
}

int PenStyle::setPen(const QString& step, const QString& number, const QString& seconds, bool enabled) {
    return config.writeConfigurationByNodes(
        {{kWidth, step}, {kColor, number}, {kLiftEnabled, enabled}, {kLiftSeconds, seconds}});
}
