/*
 * Keeps the hotkey letters of several combo boxes apart by checking each change against the shared
 * g_shortcut_value table. setIndex connects a box to textChanged, which hands over to forbidden: a
 * letter nobody holds goes through store into the table and the settings, while one held by
 * another box starts timer_. When that fires, restorePrevious brings back the box's own table
 * entry; this passes through textChanged again, but a letter that is already in the table is not
 * written a second time.
 */
#include "shortcutcombobox.h"

#include <QLabel>

#include "appconfiguration.h"

namespace {

const char kHotkeyPrefix[] = "Ctrl+Shift+";

}  // namespace

QMap<int, QString> ShortcutComboBox::g_shortcut_value;

QString ShortcutComboBox::keyForIndex(int index) {
    static const char* const keys[] = {
        "shortcut/speech_shortcut_value",
        "shortcut/input_engine_value",
        "shortcut/chinese_english_punctuation_value",
        "shortcut/simplified_traditional_value",
        "shortcut/full_half_angle_value",
    };
    if (index < 0 || index > 4) return QString();
    return QString::fromLatin1(keys[index]);
}

ShortcutComboBox::ShortcutComboBox(QWidget* parent) : QComboBox(parent) {
    timer_.setSingleShot(true);
    timer_.setInterval(kConflictShowMs);
    connect(&timer_, &QTimer::timeout, this, &ShortcutComboBox::restorePrevious);
}

void ShortcutComboBox::setIndex(int index, QLabel* conflictLabel, AppConfiguration* store) {
    index_ = index;
    conflictLabel_ = conflictLabel;
    store_ = store;
    if (conflictLabel_) conflictLabel_->hide();
    // Unique, so binding the same box again does not run textChanged twice per change.
    connect(this, &QComboBox::currentTextChanged, this, &ShortcutComboBox::textChanged,
            Qt::UniqueConnection);
    if (!g_shortcut_value.contains(index_)) g_shortcut_value[index_] = currentText();
    key_ = keyForIndex(index_);
}

bool ShortcutComboBox::conflictShown() const {
    // isHidden rather than !isVisible: the answer holds even while the page around the label is
    // not on screen.
    return conflictLabel_ && !conflictLabel_->isHidden();
}

void ShortcutComboBox::store(const QString& letter) {
    g_shortcut_value[index_] = letter;
    if (store_ && !key_.isEmpty()) store_->writeConfigurationByNode(key_, kHotkeyPrefix + letter);
}

void ShortcutComboBox::defaultValue(const QString& letter) {
    // If another box holds the letter, this runs into the refusal and starts timer_. store then
    // records the letter all the same, so restorePrevious later sets the letter already shown.
    setCurrentText(letter);
    store(letter);
}

void ShortcutComboBox::recordStored(const QString& letter) {
    if (index_ >= 0 && findText(letter) >= 0) g_shortcut_value[index_] = letter;
}

void ShortcutComboBox::textChanged(const QString&) {
    if (conflictLabel_) conflictLabel_->hide();
    timer_.stop();
    forbidden();
}

void ShortcutComboBox::forbidden() {
    const QString letter = currentText();
    bool taken = false;
    for (auto it = g_shortcut_value.constBegin(); it != g_shortcut_value.constEnd(); ++it)
        if (it.value() == letter) taken = true;
    if (!taken) {
        store(letter);
        return;
    }
    for (auto it = g_shortcut_value.constBegin(); it != g_shortcut_value.constEnd(); ++it) {
        if (it.key() != index_ && it.value() == letter) {
            if (conflictLabel_) conflictLabel_->show();
            timer_.start();
            return;
        }
    }
}

void ShortcutComboBox::restorePrevious() {
    if (conflictLabel_) conflictLabel_->hide();
    setCurrentText(g_shortcut_value.value(index_));
}
