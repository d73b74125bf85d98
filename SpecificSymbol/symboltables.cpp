/*
 * Turns rows of UTF-8 text into the symbol tables while the program's static objects are being
 * built, then hands them out through the category list. Each table is written with two helpers:
 * cells splits one line of text into a row, and markerRow makes a spacer row. Readers go from
 * symbolCategories to a table by pointer, so the tables are not copied on that path. The marker
 * and the tables depend on their order in this file, and code that runs during another file's
 * static initialisation cannot count on them being filled.
 */
#include "symboltables.h"

#include <QStringList>

#include "wenlora_paths.h"

// Stands above the tables because statics of one file are initialised from top to bottom and
// markerRow copies this value while they are built. Defined below them, it could be read before
// its constructor had run.
const QString kEmptyCellMarker = QStringLiteral("A");

namespace {

// One table row written as its cells separated by single blanks.
QVector<QString> cells(const char* row) {
    // Empty parts are kept, so exactly one blank may stand between cells and none at either end.
    // "a  b" with two blanks would give "a", "" and "b", and push b one column to the right.
    return QString::fromUtf8(row).split(QLatin1Char(' ')).toVector();
}

// A spacer row: markers only.
QVector<QString> markerRow(int length) { return QVector<QString>(length, kEmptyCellMarker); }

}  // namespace

// Cell 8 of row 10 of the radicals table is written as an escape: it is the
// compatibility ideograph U+FA0C, which text tools that normalise would turn
// into the unified U+5140.
const SymbolTable textBiaoDian = {
    cells("， 、 。 ？ ！ ： ； ‘ ’ “ ” …… A"),
    cells(", · . ? ! : ; ¨ ' \" \" ... A"),
    markerRow(13),
    cells("（ ） 〈 〉 { } [ ] 【 】 └ ┐ A"),
    cells("( ) < > 《 》 『 』 〖 〗 ╚ ╗ A"),
    markerRow(13),
    cells("_ - ~ ‖ 丨 ← ↑ → ￥ ╳ ○ ▲ A"),
    cells("-- —— ～ // | \\ ↓ / $ ※ □ ● A"),
    markerRow(13),
    cells("` ＆ ＠ ＃ ﹪ ‰ A ＋ － × ÷ ＝ A"),
    cells("^ & @ # % § A + - * / = A"),
    markerRow(13),
};

// The leading marker puts the two groups in columns 1 to 5 and 7 to 11, with 6 to 10 directly
// below 1 to 5.
const SymbolTable textShuZiXuHao = {
    cells("A ① ② ③ ④ ⑤ A ⒈ ⒉ ⒊ ⒋ ⒌ A A"),
    cells("A ⑥ ⑦ ⑧ ⑨ ⑩ A ⒍ ⒎ ⒏ ⒐ ⒑ A A"),
    markerRow(14),
    cells("A ㈠ ㈡ ㈢ ㈣ ㈤ A ⑴ ⑵ ⑶ ⑷ ⑸ A A"),
    cells("A ㈥ ㈦ ㈧ ㈨ ㈩ A ⑹ ⑺ ⑻ ⑼ ⑽ A A"),
    markerRow(14),
    cells("A 壹 贰 叁 肆 伍 陆 柒 捌 玖 拾 A A A"),
    cells("A A A 佰 仟 萬 亿 兆 零 A A A A A"),
    markerRow(14),
    cells("A Ⅰ Ⅱ Ⅲ Ⅳ Ⅴ A ⅰ ⅱ ⅲ ⅳ ⅴ A A"),
    cells("A Ⅵ Ⅶ Ⅷ Ⅸ Ⅹ A ⅵ ⅶ ⅷ ⅸ ⅹ A A"),
    markerRow(13),
};

// In rows 8 to 10, counted from 0, the marker in column 6 keeps mathematical signs and units
// apart. m³ in row 9 is one cell of two characters, committed together.
const SymbolTable textYSDW = {
    cells("+ - * ÷ = ≈ ≠ ∽ ± ∥ % ‰ A"),
    cells("＋ － × / ＝ ≡ ≒ ≌ ⊥ ‖ ﹪ ℅ A"),
    markerRow(13),
    cells("∧ ∩ < > ≤ ≥ ∝ ° ¹ ² ∶ ∵ A"),
    cells("∨ ∪ ≮ ≯ ≦ ≧ ∞ ³ ⁴ ⁿ ∷ ∴ A"),
    markerRow(13),
    cells("½ ⅓ ⅔ ¼ ¾ ⅛ ⅜ ⅝ ⅞ ＊ ′ ″ A"),
    markerRow(13),
    cells("㏒ ⌒ √ ∠ ∑ ○ A ㎡ ㎜ ㎎ ℉ ￥ A"),
    cells("㏑ π ∫ ⊿ ∈ ⊙ A m³ ㎝ ㎏ ℃ ￡ A"),
    cells("№ ∏ ∮ △ ￠ ¤ A ㏕ ㎞ ㏄ Ω ＄ A"),
    markerRow(13),
};

// The first cell is the Greek capital alpha, U+0391. A Latin A typed there would look the same
// here but turn the button into a blank one. Small letters stand below their capitals, and voiced
// consonants such as b and d below the voiceless p and t.
const SymbolTable textXLYB = {
    cells("Α Β Γ Δ Ε Ζ Η Θ Ι Κ Λ Μ A"),
    cells("α β γ δ ε ζ η θ ι κ λ μ A"),
    markerRow(13),
    cells("Ν Ξ Ο Π Ρ Σ Τ Υ Φ Χ Ψ Ω A"),
    cells("ν ξ ο π ρ σ τ υ φ χ ψ ω A"),
    markerRow(13),
    cells("ʌ ə i ɔ u e a: ə: i: ɔ: u: æ A"),
    cells("ai ei ɔi iə au əu uə εə m n ŋ h A"),
    markerRow(13),
    cells("p t k f s θ ʃ tʃ tr ts r l A"),
    cells("b d g v z ð ʒ dʒ dr dz w j A"),
    markerRow(13),
};

// Each vowel has its four tones side by side, with the marker in column 4 before the next vowel.
// The spacers in rows 3 and 5 have 12 cells, the other two 13.
const SymbolTable textPYZY = {
    cells("ā á ǎ à A ī í ǐ ì A A A A"),
    cells("ō ó ǒ ò A ū ú ǔ ù A A A A"),
    cells("ē é ě è A ǖ ǘ ǚ ǜ A A A A"),
    markerRow(12),
    cells("A ɑ ê ń A ň ü ɡ A A A A A"),
    markerRow(12),
    cells("ㄓ ㄔ ㄕ ㄖ A ㄗ ㄘ ㄙ ㄧ ㄨ ㄩ A A"),
    cells("ㄅ ㄆ ㄇ ㄈ A ㄉ ㄚ ㄛ ㄜ ㄝ ㄞ A A"),
    cells("ㄊ ㄋ ㄌ ㄍ A ㄎ ㄟ ㄠ ㄡ ㄢ ㄣ A A"),
    markerRow(13),
    cells("ㄏ ㄐ ㄑ ㄒ A ㄤ ㄥ ㄦ A A A A A"),
    markerRow(13),
};

// A symbol may stand in several tables: ┐ is here and among the box-drawing signs, and either
// button commits the same text. Uniqueness is not a rule across tables.
const SymbolTable textHZBS = {
    cells("一 丨 丿 丶 乛 し 乚 亅 刂 乁 ㄋ 厶 灬 A"),
    cells("冫 氵 丬 忄 讠 亻 彳 饣 扌 礻 衤 钅 ⺪ A"),
    cells("亠 宀 冖 ⺈ 艹 丷 ⺌ 爫 ⺮ ⺳ 癶 罒 覀 A"),
    markerRow(14),
    cells("丩 卩 阝 A 廴 辶 纟 糹 糸 牜 犭 豸 豕 A"),
    cells("ㄑ 巜 巛 卐 夂 〩 攵 夊 歺 攴 殳 彑 聿 A"),
    cells("〦 〧 〨 卍 ⺧ ⺷ ⺻ 耂 ⺶ 疒 厃 虍 肀 A"),
    cells("凵 匸 匚 A 冂 囗 襾 禸 丂 勹 々 〤 彡 A"),
    markerRow(14),
    cells("┐ ⺋ ㄥ 亇 屮 卄 尢 \uFA0C 疋 爿 髟 隹 黾 A"),
    cells("∟ 巳 幺 孑 氺 廾 艸 旡 辵 夬 彐 艮 龠 A"),
    markerRow(13),
};

// Columns 5 and 6 are markers in all twelve rows, which splits the page into two blocks. The other
// markers centre the shorter rows within their block.
const SymbolTable textSPHZ = {
    cells("A 砳 孖 槑 嘂 A A 掱 歮 龑 舙 A A"),
    cells("A 尛 孨 譶 嚞 A A 朤 皛 惢 囍 A A"),
    markerRow(12),
    cells("鑫 森 淼 焱 垚 A A 猋 骉 犇 羴 麤 A"),
    markerRow(13),
    cells("鱻 赑 飍 灥 馫 A A 毳 蠱 龘 燚 靐 A"),
    markerRow(13),
    cells("A 巭 嘦 勥 玊 A A 恏 烎 嫑 囧 A A"),
    cells("A A A 氼 忈 A A 奣 炛 A A A A"),
    markerRow(13),
    cells("A A A A 兲 A A の A A A A A"),
    markerRow(13),
};

const SymbolTable textLDZM = {
    cells("À Á Â Ã Ä Å A Æ Ç È É Ê Ë A"),
    cells("à á â ã ä å A æ ç è é ê ë A"),
    markerRow(14),
    cells("Ì Í Î Ï Ð Ñ A Ò Ó Ô Õ Ö Ø A"),
    cells("ì í î ï ð ñ A ò ó õ ô ö ø A"),
    markerRow(14),
    cells("Ù Ú Û Ü Ý Þ A Š Ÿ Œ ÷ A A A"),
    cells("ù ú û ü ý þ A š ÿ œ ß A A A"),
    markerRow(14),
    cells("ɑ ā ń ǖ ǘ ē A ō ū ī ɡ A A A"),
    cells("ǎ ǹ ň ǚ ǜ ě A ǒ ǔ ǐ ƒ A A A"),
    markerRow(13),
};

// 33 letters fill three rows of 11, capitals above small letters, which makes 66 symbols. The four
// spacers at the end bring the table to its 12 rows.
const SymbolTable textEWZM = {
    cells("А Б В Г Д Е Ё Ж З И Й A A"),
    cells("а б в г д е ё ж з и й A A"),
    markerRow(13),
    cells("К Л М Н О П Р С Т У Ф A A"),
    cells("к л м н о п р с т у ф A A"),
    markerRow(13),
    cells("Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я A A"),
    cells("х ц ч ш щ ъ ы ь э ю я A A"),
    markerRow(13),
    markerRow(13),
    markerRow(13),
    markerRow(13),
};

// Rows 0 to 2 and 3 to 5 are read as blocks of three by three cells, each a small frame in one
// line style, such as ┌ ┬ ┐ over ├ ┼ ┤ over └ ┴ ┘. Moving a single cell breaks the picture.
const SymbolTable textZBF = {
    cells("┌ ┬ ┐ ╔ ╦ ╗ ╓ ╥ ╖ ╒ ╤ ╕ A"),
    cells("├ ┼ ┤ ╠ ╬ ╣ ╟ ╫ ╢ ╞ ╪ ╡ A"),
    cells("└ ┴ ┘ ╚ ╩ ╝ ╙ ╨ ╜ ╘ ╧ ╛ A"),
    cells("╭ ┄ ╮ ┏ ┳ ┓ ┎ ┰ ┒ ┍ ┯ ┑ A"),
    cells("┆ ╳ ┊ ┣ ╋ ┫ ┠ ╂ ┨ ┝ ┿ ┥ A"),
    cells("╰ ┈ ╯ ┗ ┻ ┛ ┖ ┸ ┚ ┕ ┷ ┙ A"),
    markerRow(13),
    cells("┞ ┡ ┟ ┢ ┦ ┩ ┧ ┪ ┽ ┋ ┇ │ A"),
    cells("┭ ┱ ┮ ┲ ╀ ┾ ╁ ╅ ╃ ┉ ┅ ┃ A"),
    cells("┵ ┹ ┶ ┺ ╄ ╆ ╉ ╇ ╊ ═ ━ ║ A"),
    cells("╲ A A A A ─ A A A A A ╱ A"),
    markerRow(13),
};

const SymbolTable textPJM2 = {
    cells("あ い う え お ぁ ぃ ぅ ぇ ぉ か き A"),
    cells("く け こ が ぎ ぐ げ ご さ し す せ A"),
    markerRow(13),
    cells("そ ざ じ ず ぜ ぞ た ち つ て と だ A"),
    markerRow(13),
    cells("ぢ づ で ど っ な に ぬ ね の は ひ A"),
    markerRow(13),
    cells("ふ へ ほ ば び ぶ べ ぼ ぱ ぴ ぷ ぺ A"),
    cells("ぽ ま み む め も や ゆ よ ゃ ゅ ょ A"),
    markerRow(13),
    cells("ら り る れ ろ わ を ん ゎ A A A A"),
    markerRow(13),
};

// The last symbol, in column 11 of row 10, is the long vowel mark U+30FC, not a dash.
const SymbolTable textPJM = {
    cells("ア イ ウ エ オ ァ ィ ゥ ェ ォ カ キ A"),
    cells("ク ケ コ ガ ギ グ ゲ ゴ サ シ ス セ A"),
    markerRow(13),
    cells("ソ ザ ジ ズ ゼ ゾ タ チ ツ テ ト ダ A"),
    cells("ヂ ヅ デ ド ッ ナ ニ ヌ ネ ノ ハ ヒ A"),
    markerRow(13),
    cells("フ ヘ ホ バ ビ ブ ベ ボ パ ピ プ ペ A"),
    cells("ポ マ ミ ム メ モ ャ ヤ ュ ユ ョ ヨ A"),
    cells("ラ リ ル レ ロ ワ ヰ ヱ ヲ ン ヴ ヵ A"),
    markerRow(13),
    cells("ヶ A A A A A A A A A A ー A"),
    markerRow(13),
};

// This table has one spacer and no closing one: of its 12 × 13 = 156 cells, 13 spacer cells and 11
// row ends are markers, leaving 132 symbols.
const SymbolTable textTSFH = {
    cells("◤ ▼ ◥ ▽ ∨ ︾ 曱 卐 ☆ □ ◇ ○ A"),
    cells("◣ ▲ ◢ △ ∧ ︽ 甴 卍 ★ ■ ◆ ● A"),
    cells("• · ☉ ⊕ ♀ ↔ ￣ ⌒ ＄ ￥ € ㏂ A"),
    cells("‥ ▪ ⊙ ◎ ♂ ↕ | ⊿ ￡ ￠ の ㏘ A"),
    markerRow(13),
    cells("↖ ↑ ↗ ╱ ▔ ╲ ㊚ ㊤ ㊛ 〓 Θ ™ A"),
    cells("← ※ → ▏ * ▕ ㊧ ㊥ ㊨ 〒 © ℡ A"),
    cells("↙ ↓ ↘ ╲ ▁ ╱ ㊣ ㊦ ㊙ ￤ ® ℗ A"),
    cells("﹁ ﹂ ♠ ♣ ♥ ¶ § № # ㈱ 囍 ▓ A"),
    cells("▁ ▂ ▃ ▄ ▅ ▆ ▇ █ ▉ ▊ ▋ ▌ A"),
    cells("√ ✔ ▶ ☼ ☺ ☏ ◘ ☜ ✎ ◐ ☽ ▍ A"),
    cells("× ✘ ◀ ☀ ☻ ☎ ◙ ☞ ✐ ◑ ☾ ▎ A"),
};

const QVector<SymbolCategory>& symbolCategories() {
    // Built on the first call and kept until exit, so the returned reference stays valid. Entries
    // hold only the addresses of the tables. Position is the category number: index 10 is hiragana
    // with textPJM2, index 11 katakana with textPJM. Object names are matched as exact text, so
    // they must stay as spelled, like xzxhWidget beside label_szxh.
    static const QVector<SymbolCategory> categories = {
        {"label_bdfh", "标点符号", "bdfhWidget", &textBiaoDian},
        {"label_szxh", "数字序号", "xzxhWidget", &textShuZiXuHao},
        {"label_ysdw", "运算/单位", "ysdwWidget", &textYSDW},
        {"label_xlyb", "希腊/音标", "xlybWidget", &textXLYB},
        {"label_pyzy", "拼音/注音", "pyzyWidget", &textPYZY},
        {"label_hzbs", "汉字部首", "hzbsWidget", &textHZBS},
        {"label_sphz", "生僻汉字", "sphzWidget", &textSPHZ},
        {"label_ldzm", "拉丁字母", "ldzmWidget", &textLDZM},
        {"label_ewzm", "俄文字母", "ewzmWidget", &textEWZM},
        {"label_zbf", "制表符", "zbfWidget", &textZBF},
        {"label_jppj", "日文平假名", "jppjwidget", &textPJM2},
        {"label_jppj_2", "日文片假名", "jppj2widget", &textPJM},
        {"label_tszf", "特殊符号", "tsfhWidget", &textTSFH},
    };
    return categories;
}

QString icon_name() {
    // The %1 stays open for the caller: icon_name().arg("close.svg") gives the full path of that
    // icon.
    return QString::fromStdString(wenlora::paths::installPrefix()) +
           QStringLiteral("/files/wenlora-qimpanel/wenlora-skin/wenlora-light/%1");
}

// The adjustments come after the full border declaration because a later declaration wins:
// "border-right: none;" then removes just that side, while before it the shorthand would draw it
// again. The hover rule sets the whole border anew, so a hovered button shows all four sides.
const QString toolBtn_sytle1 = QStringLiteral(
    "QPushButton{border: 1px solid #D2DADF;%1;outline:none;}QPushButton:hover{border: 1px solid #1987F6}");
const QString toolBtn_sytle = QStringLiteral(
    "QPushButton{border: 1px solid #D2DADF;%1;outline:none;}QPushButton:hover{outline:none;border: 1px solid "
    "#1987F6}");
