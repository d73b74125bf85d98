#include "wtk/theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QThread>

#include "theme_palette.h"
#include "wenlora_paths.h"

namespace wtk {

namespace {
const char kEnvironmentVariable[] = "WENLORA_THEME";
}  // namespace

ThemeManager* ThemeManager::instance() {
    // Owned by the application object; a later application gets a new one.
    static QPointer<ThemeManager> manager;
    if (!manager) manager = new ThemeManager(QCoreApplication::instance());
    return manager;
}

ThemeManager::ThemeManager(QObject* parent) : QObject(parent) {
    qRegisterMetaType<wtk::ThemeType>("wtk::ThemeType");
    current_ = configured_ = configuredThemeType(&fixedByEnvironment_);
    if (!fixedByEnvironment_) watchSetting();
    applyPalette(current_);
}

QString ThemeManager::settingFilePath() {
    const std::string dir = wenlora::paths::configDir();
    return dir.empty() ? QString() : QString::fromStdString(dir) + "/toolkit.ini";
}

ThemeType ThemeManager::parseThemeName(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == "dark" || t == "2") return DarkType;
    if (t == "light" || t == "1") return LightType;
    return UnknownType;
}

ThemeType ThemeManager::parseSettingText(const QByteArray& ini) {
    bool inTheme = false;
    for (const QByteArray& raw : ini.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inTheme = line == "[theme]";
            continue;
        }
        if (!inTheme) continue;
        const int eq = line.indexOf('=');
        if (eq > 0 && line.left(eq).trimmed() == "type")
            return parseThemeName(QString::fromUtf8(line.mid(eq + 1)));
    }
    return UnknownType;
}

ThemeType ThemeManager::configuredThemeType(bool* fixedByEnvironment) {
    const ThemeType fromEnvironment = parseThemeName(qEnvironmentVariable(kEnvironmentVariable));
    if (fixedByEnvironment) *fixedByEnvironment = fromEnvironment != UnknownType;
    if (fromEnvironment != UnknownType) return fromEnvironment;
    QFile file(settingFilePath());
    if (!settingFilePath().isEmpty() && file.open(QIODevice::ReadOnly)) {
        const ThemeType fromFile = parseSettingText(file.read(64 * 1024));
        if (fromFile != UnknownType) return fromFile;
    }
    return LightType;
}

void ThemeManager::watchSetting() {
    const QString path = settingFilePath();
    if (path.isEmpty()) return;
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        // Editors and our own writers replace the file; the folder's change
        // tells that the file came (back), the file's that it changed.
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &ThemeManager::rereadSetting);
        connect(watcher_, &QFileSystemWatcher::fileChanged, this, &ThemeManager::rereadSetting);
    }
    // The folder is watched even before the file exists, so a first setting
    // is noticed too.
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    if (QFileInfo(folder).isDir() && !watcher_->directories().contains(folder))
        watcher_->addPath(folder);
    if (QFileInfo::exists(path) && !watcher_->files().contains(path)) watcher_->addPath(path);
}

void ThemeManager::rereadSetting() {
    watchSetting();
    bool fixed = false;
    const ThemeType type = configuredThemeType(&fixed);
    // The folder also changes when other files in it are written (every
    // program writes its settings there): only a new setting switches, so a
    // program's own choice stays until then.
    if (fixed || type == configured_) return;
    configured_ = type;
    setThemeType(type);
}

void ThemeManager::setThemeType(ThemeType type) {
    if (type != LightType && type != DarkType) return;
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, type] { setThemeType(type); }, Qt::QueuedConnection);
        return;
    }
    if (type == current_) return;
    current_ = type;
    applyPalette(type);
    emit themeTypeChanged(type);
}

void followTheme(QObject* context, const std::function<void(bool dark)>& paint) {
    ThemeManager* theme = ThemeManager::instance();
    QObject::connect(theme, &ThemeManager::themeTypeChanged, context,
                     [paint](ThemeType type) { paint(type == DarkType); });
    paint(theme->themeType() == DarkType);
}

}  // namespace wtk
