/*
 * Fixes the results of the string helpers for trailing characters, byte-wise comparison, case
 * folding and wildcard matching. The comparison and the fold table work on single bytes, while the
 * matcher works on UTF-8 characters and treats a malformed byte as one character. Most tests are
 * tables of inputs and expected results, so a new rule is usually one more row.
 */
#include "shell/DcUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The character is added unless the string already ends in it, so an empty string gains one and
// "a//" is not shortened. A backslash does not count as a slash.
TEST(DcUtils, TrailingCharacters) {
    const struct {
        const char* In;
        char C;
        const char* Out;
    } Cases[] = {
        {"", '/', "/"}, {"a", '/', "a/"}, {"a/", '/', "a/"}, {"a//", '/', "a//"}, {"x\\", '/', "x\\/"}};
    for (const auto& T : Cases) {
        std::string S = T.In;
        AddTrailingChar(S, T.C);
        EXPECT_EQ(S, T.Out);
    }
    std::string P = "D:\\Pics";
    AddTrailingBackslash(P);
    EXPECT_EQ(P, "D:\\Pics\\");
    AddTrailingBackslash(P);
    EXPECT_EQ(P, "D:\\Pics\\");
}

// The result is a difference, not just a sign: that of the first unequal bytes, or else of the
// lengths, so "ab" against "abcd" gives 2 - 4 = -2.
TEST(DcUtils, CompareAnsiStringsByUnsignedBytesThenLength) {
    EXPECT_EQ(CompareAnsiStrings("abc", "abc"), 0);
    EXPECT_EQ(CompareAnsiStrings("abd", "abc"), 1);
    EXPECT_EQ(CompareAnsiStrings("a", "c"), -2);
    EXPECT_EQ(CompareAnsiStrings("ab", "abcd"), -2);
    EXPECT_EQ(CompareAnsiStrings("abcd", ""), 4);
    // 233 - 101 = 132. With signed bytes it would be -23 - 101 = -124, reversing the order.
    EXPECT_EQ(CompareAnsiStrings("\xE9", "e"), 0xE9 - 'e'); // bytes compare unsigned
    EXPECT_EQ(CompareAnsiStrings("B", "a"), 'B' - 'a');     // case counts
}

TEST(DcUtils, CaseFoldTableIsWindows1252UpperCase) {
    // Golden pairs: every byte the table changes (a-z, š œ ž ÿ, à-ö, ø-þ) and its
    // Windows-1252 upper-case letter; every other byte (÷, ß, µ among them) stays.
    const std::string Lower = "abcdefghijklmnopqrstuvwxyz"
        "\x9A\x9C\x9E\xFF"
        "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFD\xFE";
    const std::string Upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        "\x8A\x8C\x8E\x9F"
        "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE";
    ASSERT_EQ(Lower.size(), Upper.size());
    // The index is cast to uint8_t because char may be signed, and bytes from 0x80 up would then
    // index before the table.
    for (size_t I = 0; I < Lower.size(); ++I)
        EXPECT_EQ(CaseFoldTable[static_cast<uint8_t>(Lower[I])], static_cast<uint8_t>(Upper[I])) << I;
    // Together with the loop above this covers all 256 entries; upper-case letters must map to
    // themselves.
    for (int C = 0; C < 256; ++C) {
        if (Lower.find(static_cast<char>(C)) == std::string::npos) {
            EXPECT_EQ(CaseFoldTable[C], C) << C;
        }
    }
}

TEST(DcUtils, WildMatchTable) {
    // The pattern must cover the whole source, and "*" also crosses slashes, so "*.jpg" matches a
    // full path while "A.JPG" does not match "/p/A.JPG". A star may have to grow after a first
    // fit: in "abab", "*ab" fits the first "ab" but leaves two characters over. Literals such as
    // "a\xFF" "b" are split because b is a hex digit and would join the escape.
    const struct {
        const char* Source;
        const char* Pattern;
        bool Match;
    } Cases[] = {
        {"", "", true},
        {"a", "", false},
        {"", "*", true},
        {"anything", "*", true},
        {"", "?", false},
        {"a", "?", true},
        {"D:\\A\\B.JPG", "*.jpg", true},
        {"/home/u/Pics/B.Jpg", "*.JPG", true},
        {"/home/u/Pics/B.jpeg", "*.jpg", false},
        {"A.JPG", "A.JPG", true},
        {"/p/A.JPG", "A.JPG", false},
        {"aXbYbZc", "a*b*c", true},
        {"abab", "*ab", true},
        {"ac", "a?c", false},
        {"abc", "a?c", true},
        {"abc", "a**c", true},
        {"abcd", "a*c", false},
        {"ab", "a*b*", true},
        {"ab", "*a*b*c", false},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*iss*x", false},
        {"/x/photo.jpg.bak", "*.jpg", false},
        {"/x/photo.jpg.bak", "*.jpg*", true},
        {"/x/IMG_001.jpg", "*img_???.*", true},
        // Non-ASCII letters fold too; "?" takes one character, not one byte.
        {"/x/\xC3\x89t\xC3\xA9.jpg", "*\xC3\xA9T\xC3\x89.JPG", true}, // Été / éTÉ
        {"/x/\xD0\x9F\xD0\xB8.png", "*\xD0\xBF\xD0\x98.PNG", true},   // Пи / пИ
        {"\xC3\xA9", "?", true},
        {"\xC3\xA9", "??", false},
        {"\xC5\xA1", "\xC5\xA0", true},  // š / Š
        {"\xC3\xBF", "\xC5\xB8", true},  // ÿ / Ÿ
        {"\xE2\x84\xAA", "k", true},     // Kelvin sign folds to k
        {"\xC3\xB7", "\xC3\x97", false}, // ÷ is not ×
        // Bytes that are not UTF-8 are characters of their own.
        {"a\xFF"
         "b",
         "a?b", true},
        {"a\xFF"
         "b",
         "A\xFF"
         "B",
         true},
        {"a\xFF"
         "b",
         "a\xFE"
         "b",
         false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(DcWildMatch(C.Source, C.Pattern, '*', '?'), C.Match) << C.Source << " ~ " << C.Pattern;
}

// The two special characters are arguments, so "%" here takes a run, even a literal "*", and "_"
// takes one character.
TEST(DcUtils, WildMatchWithOtherSpecialCharacters) {
    EXPECT_TRUE(DcWildMatch("a*b", "a%b", '%', '_'));
    EXPECT_TRUE(DcWildMatch("axxb", "a%b", '%', '_'));
    EXPECT_TRUE(DcWildMatch("a?b", "a_b", '%', '_'));
    EXPECT_FALSE(DcWildMatch("axxb", "a*b", '%', '_')); // "*" is an ordinary character now
    EXPECT_TRUE(DcWildMatch("a*b", "a*b", '%', '_'));
}

} // namespace
