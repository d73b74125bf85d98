#include "penstyle.h"

#include <QSettings>

namespace {

const char kColor[] = "handwriting/paint_color";
const char kWidth[] = "handwriting/paint_width";
const char kLiftEnabled[] = "handwriting/pen_lifting_screen_enable";
const char kLiftSeconds[] = "handwriting/pen_lifting_screen_time";
// The one shared key only the pad writes a default for.
const char kAutoSync[] = "user_info/auto_sync_userdict_enable";

// The seven pen colours, as drawn on the light canvas (white) and on the
// dark one (#282828). Each keeps its hue and stands out from its canvas by
// 3:1 at least: on white the green and the orange are a shade deeper, on the
// dark canvas the default slate grey turns a light grey (1.8:1 otherwise).
const char* const kLightInks[] = {"#4A5061", "#1987F6", "#2E9E44", "#BF7A00", "#BD10E0", "#FA0220", "#909399"};
const char* const kDarkInks[] = {"#C8CACE", "#1987F6", "#4AC45F", "#F5A623", "#C94DE6", "#FA0220", "#909399"};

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

QColor PenStyle::colorOfNumber(int number, bool dark) {
    if (number < 2 || number > 7) number = 1;
    return QColor(QLatin1String((dark ? kDarkInks : kLightInks)[number - 1]));
}

QColor PenStyle::getPenRealColor(bool dark) { return colorOfNumber(getPenColor(), dark); }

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
