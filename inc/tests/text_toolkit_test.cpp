/*
 * Pins the trimming and integer-reading helpers of textkit. The two integer readers differ in
 * strictness: parseInt() accepts a text just when all of it is a number, while readLeadingInt()
 * skips leading blanks and ignores what follows the digits. Both return a status and write the
 * number through a pointer.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "text_toolkit.h"

namespace {

TEST(TextToolkit, TrimsOnlyTheSetItIsGiven) {
    struct Case {
        const char* text;
        // kBlanks leaves vertical tab and form feed in place, while kCSpaces removes them too.
        std::string_view set;
        const char* expected;
    } cases[] = {
        {"  a b \r\n", textkit::kBlanks, "a b"},
        {"\v a \f", textkit::kBlanks, "\v a \f"},
        {"\v a \f", textkit::kCSpaces, "a"},
        {" \"on\" ", " \"", "on"},
        {" \t\r\n", textkit::kBlanks, ""},
        {"", textkit::kBlanks, ""},
        {"'x'", "'", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(textkit::trimmed(c.text, c.set), c.expected) << c.text;
}

TEST(TextToolkit, ParseIntTakesTheWholeTextOrNothing) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},           {"42", true, 42},          {"-7", true, -7},
        {"+7", true, 7},          {"2147483647", true, INT_MAX}, {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0}, {"-2147483649", false, 0},  {"99999999999999999999", false, 0},
        {"", false, 0},           {" 1", false, 0},           {"1 ", false, 0},
        {"12abc", false, 0},      {"abc", false, 0},          {"-", false, 0},
        {"+", false, 0},          {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        // -99 is a marker: finding it afterwards shows that a failed parse did not touch the
        // output.
        int out = -99;
        EXPECT_EQ(textkit::parseInt(c.text, &out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : -99) << c.text;
    }
}

TEST(TextToolkit, ReadLeadingIntReadsLikeStrtol) {
    using textkit::IntRead;
    // Out of range is not handled like a missing number: the output is set to the nearest limit,
    // so 2147483648 stores INT_MAX. With NoNumber the marker -99 stays.
    struct Case {
        const char* text;
        IntRead result;
        int value;
    } cases[] = {
        {"12abc", IntRead::Ok, 12},           {"  -3", IntRead::Ok, -3},
        {"+5 rest", IntRead::Ok, 5},          {"abc", IntRead::NoNumber, -99},
        {"", IntRead::NoNumber, -99},         {"-", IntRead::NoNumber, -99},
        {"2147483648", IntRead::OutOfRange, INT_MAX},
        {"-99999999999999999999", IntRead::OutOfRange, INT_MIN},
    };
    for (const Case& c : cases) {
        int out = -99;
        EXPECT_EQ(textkit::readLeadingInt(c.text, &out), c.result) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
}

}  // namespace
