// A downloaded archive is untrusted: exactly one member, at most 1 MiB,
// intact; anything else is refused and nothing is handed on.
#include <gtest/gtest.h>

#include "accounts_test_support.h"
#include "celldict_files.h"
#include "qcompressor.h"

using accounts_test::makeZip;

namespace {

// Bytes deflate cannot shrink, so a damaged byte lies in the member's data.
QByteArray noise(int size) {
    QByteArray bytes(size, '\0');
    quint32 state = 12345;
    for (int i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(state >> 24);
    }
    return bytes;
}

QByteArray filled(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i * 7 % 26);
    return bytes;
}

TEST(ZipDecompress, TheOneMemberIsAppendedWhole) {
    const QByteArray dictionary = filled(300000);
    QByteArray out("kept");
    ASSERT_TRUE(QCompressor::zipDecompress(makeZip({{"dict.txt", dictionary}}), out));
    EXPECT_EQ(out, "kept" + dictionary);

    QByteArray empty;
    EXPECT_TRUE(QCompressor::zipDecompress(makeZip({{"empty.bin", QByteArray()}}), empty));
    EXPECT_TRUE(empty.isEmpty());

    // The member's name never matters: the caller decides where bytes go.
    QByteArray named;
    EXPECT_TRUE(QCompressor::zipDecompress(makeZip({{"../../etc/passwd", "x"}}), named));
    EXPECT_EQ(named, "x");

    QByteArray limit;
    EXPECT_TRUE(QCompressor::zipDecompress(makeZip({{"max.bin", filled(QCompressor::kMaxEntryBytes)}}), limit));
    EXPECT_EQ(limit.size(), QCompressor::kMaxEntryBytes);
}

TEST(ZipDecompress, EverythingElseIsRefusedAndLeavesTheOutputAlone) {
    QByteArray twoMembers = makeZip({{"a", "1"}, {"b", "2"}});
    QByteArray corrupted = makeZip({{"dict.txt", noise(5000)}});
    // Damage the stored data (just after the local header and its name).
    corrupted[30 + 8 + 100] = static_cast<char>(corrupted[30 + 8 + 100] ^ 0x5A);
    const struct {
        const char* name;
        QByteArray archive;
    } cases[] = {
        {"two members", twoMembers},
        {"no member", makeZip({})},
        {"larger than 1 MiB", makeZip({{"big.bin", filled(QCompressor::kMaxEntryBytes + 1)}})},
        {"not an archive", QByteArray("PK\x03\x04 but nothing more")},
        {"empty input", QByteArray()},
        {"damaged data", corrupted},
    };
    for (const auto& c : cases) {
        QByteArray out("kept");
        EXPECT_FALSE(QCompressor::zipDecompress(c.archive, out)) << c.name;
        EXPECT_EQ(out, "kept") << c.name;
    }
}

TEST(DictionaryIds, OnlyDigitsNameAFile) {
    for (const char* good : {"1", "1001", "12345678901234567890"}) EXPECT_TRUE(celldict::isValidId(good)) << good;
    for (const char* bad : {"", "..", "../1", "1/2", "12a", " 12", "-1", "１２", "123456789012345678901234567890123"})
        EXPECT_FALSE(celldict::isValidId(QString::fromUtf8(bad))) << bad;
}

}  // namespace
