/*
 * Builds the panel tables once at program start from short blank-separated strings. The
 * definitions rely on their order here: icon_name and the full tables must come before the tables
 * made from them. For the same reason, static initialisers in other source files must not read
 * these tables.
 */
#include "hw_symbol_tables.h"

#include <QStringList>

namespace {

// One row written as its cells separated by single blanks, padded with empty
// cells to ten.
QVector<QString> row(const char* cells) {
    // "拾 佰 仟 万 亿" gives five symbols and five empty cells. Two blanks in a row would put an empty
    // cell in the middle.
    QVector<QString> result = QString::fromUtf8(cells).split(QLatin1Char(' ')).toVector();
    result.resize(10);
    return result;
}

// Runs parallel to kEditingKeyNames: the position in both is the key id, so they must be changed
// together.
const char* const kEditingKeys[] = {"zuo", "shang", "xia", "you", "shanchu", "kong", "huanhang"};
const char* const kEditingKeyNames[] = {"fake_left",      "fake_up",    "fake_down", "fake_right",
                                        "fake_backspace", "fake_space", "fake_enter"};

const QString icon_name = QStringLiteral(":/res/%1");

PadSymbolTable editingKeys(const char* suffix) {
    QVector<QString> cells;
    // "zuo" with the suffix "-dark.svg" becomes ":/res/zuo-dark.svg".
    for (const char* key : kEditingKeys) cells << icon_name.arg(QLatin1String(key) + QLatin1String(suffix));
    cells.resize(10);
    return {cells};
}

}  // namespace

const PadSymbolTable textShuZi = {
    row("0 1 2 3 4 5 6 7 8 9"),
    row("〇 一 二 三 四 五 六 七 八 九"),
    row("零 壹 贰 叁 肆 伍 陆 柒 捌 玖"),
    row("拾 佰 仟 万 亿"),
};
const PadSymbolTable mini_textShuZi = {textShuZi.first()};

const PadSymbolTable textZiMu = {
    row("a b c d e f g h i j"),
    row("k l m n o p q r s t"),
    row("u v w x y z"),
    row("A B C D E F G H I J"),
    row("K L M N O P Q R S T"),
    row("U V W X Y Z"),
};
const PadSymbolTable mini_textZiMu = {textZiMu.first()};

const PadSymbolTable textBiaoDian = {
    row("， 。 、 ； ： ？ ！ · … —"),
    row("～ ‘’ “” \\ / ˉ ¨ ― ˇ ∶"),
    row("﹕ ﹗ ｀ ＇ 〃 ＂ 々 ｜ ‖ <>"),
    row("＜＞ 〈〉 《》 ≮≯ () （） 〔〕 ［］ 〖〗 【】"),
    row("「」 『』 ﹝﹞ {} ｛｝ ︿﹀ ︽︾ ︹︺ ︵︶ ︻︼"),
    row("﹁﹂ ﹃﹄ ︷︸"),
};
const PadSymbolTable mini_textBiaoDian = {textBiaoDian.first()};

const PadSymbolTable mini_gongneng = editingKeys("-inactive.svg");
const PadSymbolTable mini_gongneng_dark = editingKeys("-dark.svg");

QString editingKeyName(int id) {
    // Ids 7 to 9 are the padding cells of the row and yield an empty name too.
    if (id < 0 || id >= int(sizeof(kEditingKeyNames) / sizeof(kEditingKeyNames[0]))) return QString();
    return QLatin1String(kEditingKeyNames[id]);
}
