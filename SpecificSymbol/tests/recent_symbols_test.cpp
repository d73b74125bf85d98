/*
 * Checks the list functions behind the recent row without any window: moving a symbol to the
 * front, writing the row as text and replaying that text. The rows have kRowLength entries, empty
 * strings standing for free columns, and moveToFront changes them in place.
 */
#include "recent_symbols.h"

#include <gtest/gtest.h>

using namespace recent_symbols;

namespace {

QStringList emptyRow() {
    QStringList row;
    for (int i = 0; i < kRowLength; ++i) row << QString();
    return row;
}

QStringList numbered(int n) {
    QStringList row;
    for (int i = 0; i < n; ++i) row << QString::number(i);
    return row;
}

TEST(RecentRow, MoveToFront) {
    QStringList empty = emptyRow();
    moveToFront(empty, "a");
    EXPECT_EQ(empty.first(), "a");
    EXPECT_EQ(empty.mid(1), emptyRow().mid(1));
    moveToFront(empty, "a");
    EXPECT_EQ(empty.count("a"), 1) << "a symbol used again stays once";

    QStringList full = numbered(kRowLength);
    moveToFront(full, "new");
    EXPECT_EQ(full.size(), kRowLength);
    EXPECT_EQ(full.first(), "new");
    EXPECT_EQ(full.last(), "15") << "column 16 fell off";

    QStringList row = numbered(kRowLength);
    moveToFront(row, "9");
    // The 9 moves from column 9 to column 0, and 0 to 8 shift right by one: 1 + 9 + 7 = 17
    // entries.
    QStringList expected = QStringList{"9"} + numbered(9) + numbered(kRowLength).mid(10);
    EXPECT_EQ(row, expected) << "columns 10 to 16 stay";
}

TEST(RecentRow, SavedTextRoundTrip) {
    QStringList row = emptyRow();
    for (const QString& used : {QString(","), QString::fromUtf8("α"), QString("&&")}) moveToFront(row, used);
    const QString saved = joinForSaving(row);
    EXPECT_EQ(saved, QString::fromUtf8("& α ,"));

    QStringList replayed = emptyRow();
    // The saved text lists the newest symbol first, so it is replayed from its end; the newest is
    // then moved to the front last.
    for (const QString& text : replayOrder(saved)) moveToFront(replayed, text);
    EXPECT_EQ(replayed, row);

    EXPECT_EQ(replayOrder("  a   b "), (QStringList{"b", "a"})) << "empty parts are skipped";
    EXPECT_EQ(joinForSaving(emptyRow()), "");
}

TEST(RecentRow, AHandWrittenListKeepsTheFirstSeventeenDistinctSymbols) {
    QStringList symbols = numbered(20);
    symbols.insert(3, "1");  // a repeat keeps its first place
    QStringList row = emptyRow();
    // The list reads 0 1 2 1 3 up to 19. The row has room for 0 to 16, so 17, 18 and 19 drop out.
    for (const QString& text : replayOrder(symbols.join(' '))) moveToFront(row, text);
    EXPECT_EQ(row, numbered(kRowLength));
}

TEST(RecentRow, AmpersandForms) {
    EXPECT_EQ(plainText("&&"), "&");
    // Only the exact text of two ampersands is turned back; three stay as they are.
    EXPECT_EQ(plainText("&&&"), "&&&");
    EXPECT_EQ(buttonText("&"), "&&");
    EXPECT_EQ(buttonText("＆"), "＆");
}

}  // namespace
