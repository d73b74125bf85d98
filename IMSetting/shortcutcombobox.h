// One of the five hotkey choosers of the hotkey page: a combo box of the
// letters "A" to "Z" for a hotkey "Ctrl+Shift+<letter>". A free letter is
// written to the settings file at once; a letter another chooser already
// uses is refused: the chooser's conflict label shows for one second, then
// the chooser returns to its previous letter and nothing is written.
//
// All choosers of the program share one table of accepted letters
// (g_shortcut_value), so a conflict is found whichever chooser holds the
// letter.
#pragma once

#include <QComboBox>
#include <QMap>
#include <QString>
#include <QTimer>

class AppConfiguration;
class QLabel;

class ShortcutComboBox : public QComboBox {
    Q_OBJECT

public:
    // How long a refused letter's conflict label stays.
    static constexpr int kConflictShowMs = 1000;

    explicit ShortcutComboBox(QWidget* parent = nullptr);

    // Binds the chooser to hotkey `index` (0 dictation, 1 pinyin/five-stroke,
    // 2 punctuation, 3 simplified/traditional, 4 full/half width), its
    // conflict label and the settings store it writes through (not owned).
    // Records the letter shown now when the index has none yet.
    void setIndex(int index, QLabel* conflictLabel, AppConfiguration* store);
    // Shows `letter` and records and writes it, even when another chooser
    // still holds it (restoring the defaults sets every chooser in turn).
    void defaultValue(const QString& letter);
    // Takes a letter read from the settings file as this hotkey's accepted
    // letter (a text that is no letter of the list is ignored). Done for
    // every chooser before their texts are set from the file, so letters
    // swapped between two hotkeys in the file are not refused as conflicts
    // with the letters shown before.
    void recordStored(const QString& letter);

    int hotkeyIndex() const { return index_; }
    QString settingsKey() const { return key_; }
    bool conflictShown() const;

    // Hotkey index → letter each chooser last accepted; lives as long as the
    // program.
    static QMap<int, QString> g_shortcut_value;

    // The settings key of a hotkey index; empty above 4.
    static QString keyForIndex(int index);

signals:
    // Declared for listeners of a changed hotkey; the chooser writes the
    // settings file itself.
    void shortcutChanged(const QString& key, const QString& value);

public slots:
    void textChanged(const QString& text);

private:
    void forbidden();
    void restorePrevious();
    void store(const QString& letter);

    int index_ = -1;
    QLabel* conflictLabel_ = nullptr;
    QTimer timer_;
    QString key_;
    AppConfiguration* store_ = nullptr;
};
