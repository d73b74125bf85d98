// The desktop theme the companion programs follow: light or dark.
//
// Where it comes from, first match wins:
//   1. the environment variable WENLORA_THEME, "light" or "dark": fixed for
//      the life of the process;
//   2. the setting file "~/.config/wenlora/toolkit.ini", group [theme], key
//      type = light | dark (1 and 2 are read as well). The file is watched:
//      editing it switches every running program at once;
//   3. light.
// A change is announced by themeTypeChanged on the GUI thread and applied to
// the application's palette when the process runs a wtk::Application.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QFileSystemWatcher;

namespace wtk {

enum ThemeType { UnknownType = 0, LightType = 1, DarkType = 2 };

class ThemeManager : public QObject {
    Q_OBJECT

public:
    // The process-wide object, created on first use. Call it first on the GUI
    // thread after the application object exists.
    static ThemeManager* instance();

    ThemeType themeType() const { return current_; }
    // Switches this process to `type` (a program's own choice or a test's);
    // announced like a change of the setting. A later change of the setting
    // file switches again.
    void setThemeType(ThemeType type);

    static QString settingFilePath();
    // "dark"/"2" → dark, "light"/"1" → light (case and surrounding blanks
    // ignored), anything else UnknownType.
    static ThemeType parseThemeName(const QString& text);
    // The [theme] type of an INI text; UnknownType when it names none.
    static ThemeType parseSettingText(const QByteArray& ini);
    // What the environment and the setting file ask for now (light when
    // neither does); `fixedByEnvironment` tells whether WENLORA_THEME decided.
    static ThemeType configuredThemeType(bool* fixedByEnvironment = nullptr);

signals:
    void themeTypeChanged(wtk::ThemeType type);

private slots:
    void rereadSetting();

private:
    explicit ThemeManager(QObject* parent);
    void watchSetting();

    ThemeType current_ = LightType;
    ThemeType configured_ = LightType;  // what the setting asked for when last read
    bool fixedByEnvironment_ = false;
    QFileSystemWatcher* watcher_ = nullptr;
};

// Calls `paint` with whether the theme is dark, now and after every change
// for as long as `context` lives.
void followTheme(QObject* context, const std::function<void(bool dark)>& paint);

}  // namespace wtk

Q_DECLARE_METATYPE(wtk::ThemeType)
