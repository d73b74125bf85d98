/*
 * Checks that MappedFile keeps serving the bytes it opened, whatever later happens to its pages or
 * to the file's name. The second test pins the results for files that cannot be mapped in the
 * usual way.
 */
#include "mapped_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

#include "temp_home.h"

using wenlora::testing::TempDir;
using wenlora::testing::writeFile;

namespace {

TEST(MappedFile, BytesStayReadableAfterTheirPagesWereDroppedAndTheFileReplaced) {
    TempDir dir;
    const std::string path = dir.path() + "/block";
    // 3 * 4096 + 17 = 12305 bytes, so with 4096-byte pages the last one is partly filled.
    std::string content(3 * 4096 + 17, 'x');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(writeFile(path, content));
    MappedFile file;
    ASSERT_EQ(file.open(path), 0);
    ASSERT_EQ(file.bytes(), content);
    file.dropPages();
    // Another file takes the name, as an update installs it: the mapping
    // still reads what was opened.
    ASSERT_TRUE(writeFile(path + ".new", "other"));
    // rename() moves the name to another inode; the old one lives on while it is mapped.
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
    EXPECT_EQ(file.bytes(), content);

    MappedFile moved(std::move(file));
    EXPECT_EQ(file.size(), 0u);
    EXPECT_EQ(moved.bytes(), content);
}

TEST(MappedFile, EmptyMissingAndSpecialFiles) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.path() + "/empty", ""));
    MappedFile file;
    EXPECT_EQ(file.open(dir.path() + "/empty"), 0);
    EXPECT_EQ(file.size(), 0u);
    EXPECT_STREQ(file.data(), "");
    // A missing file gives -2, distinct from the -1 for a folder.
    EXPECT_EQ(file.open(dir.path() + "/missing"), -2);
    EXPECT_EQ(file.open(dir.path()), -1) << "a folder is not a file";
    EXPECT_EQ(file.size(), 0u);
}

}  // namespace
