// The stored-value encodings (golden bytes), their decoders on bad input, and the path,
// rectangle and blank routines.
#include "buttons/KitUtils.h"

#include "rtl/FileUtils.h"
#include "rtl/ProgramFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(KitEncoding, ScrambleGoldenBytesAndRoundTrip) {
    EXPECT_EQ(ScrambleText("abc", 27183), "\x0b\xec\x1a"s);
    EXPECT_EQ(ScrambleText("Lumivex", 27183), "\x26\x8b\x48\xea\x43\xa8\x45"s);
    EXPECT_EQ(UnscrambleText("\x0b\xec\x1a"s, 27183), "abc");
    const std::string Text = "Settings\0with a zero"s;
    EXPECT_EQ(UnscrambleText(ScrambleText(Text, 4711), 4711), Text);
    EXPECT_NE(UnscrambleText(ScrambleText(Text, 4711), 4712), Text);
    EXPECT_EQ(ScrambleText("", 1), "");
}

TEST(KitEncoding, SixBitGoldenTexts) {
    struct TCase {
        std::string Text, Encoded;
    };
    const TCase Cases[] = {
        {"abc", "3:HF9S"},
        {"abcd", "4:HF9SI20P"},  // padded with two spaces
        {"", "0:8200"},          // two spaces and a zero byte
        {"\x26\x8b\x48\xea\x43\xa8\x45"s, "7:9X]8jT>XAB0P"},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(Encode6Bit(Case.Text), Case.Encoded);
        EXPECT_EQ(Decode6Bit(Case.Encoded), Case.Text) << Case.Encoded;
    }
}

TEST(KitEncoding, SixBitDecoderStaysInsideItsTextsOnBadInput) {
    struct TCase {
        std::string Encoded, Decoded;
    };
    const TCase Cases[] = {
        {"no colon", ""},
        {":HF9S", ""},
        {"x3:HF9S", ""},
        {"99999999999999999999999:HF9S", ""},  // length out of range
        {"9:HF9S", "abc"},                    // longer than the data: cut to what is there
        {"3:HF", "a`\0"s},                    // incomplete group: missing characters are 0
        {"1:\xff\x01\x7f\x20", "\x3d"s},     // characters outside the alphabet keep six bits
        {"2:", ""},
    };
    for (const auto& Case : Cases) EXPECT_EQ(Decode6Bit(Case.Encoded), Case.Decoded) << Case.Encoded;
}

TEST(KitStrings, BlankAndDelimiters) {
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank("   "));
    EXPECT_FALSE(IsBlank(" \t"));
    EXPECT_EQ(AddBackslash("/a/"), "/a/");
    EXPECT_EQ(AddBackslash("/a"), "/a/");
    EXPECT_EQ(AddBackslash(""), "/");
    EXPECT_EQ(AddBackslash("  "), "  /");
    EXPECT_EQ(RemoveBackslash("/a/"), "/a");
    EXPECT_EQ(RemoveBackslash("/a"), "/a");
    EXPECT_EQ(RemoveBackslash(" "), " ");
}

TEST(KitPaths, Prefixes) {
    EXPECT_EQ(PathPrefix(ppFixed, true), "");
    // Settings files named with the program prefix are written: they go to the user's folder.
    setenv("LUMIVEX_HOME", "/srv/lumivex-user", 1);
    EXPECT_EQ(PathPrefix(ppProgram, true), "/srv/lumivex-user/");
    EXPECT_EQ(PathPrefix(ppProgram, false), "/srv/lumivex-user");
    unsetenv("LUMIVEX_HOME");
    EXPECT_EQ(PathPrefix(ppProgram, false), UserFolder());
    EXPECT_EQ(PathPrefix(ppWindows, true).back(), '/');
}

TEST(KitRects, FitRotateAndExtremes) {
    EXPECT_EQ(ScaleRectToFit({0, 0, 40, 20}, {10, 10, 30, 110}), TRect(10, 10, 30, 20));
    EXPECT_EQ(ScaleRectToFit({0, 0, 3, 3}, {0, 0, 10, 20}), TRect(0, 0, 10, 10));
    EXPECT_EQ(RectSize({5, 6, 15, 26}).cx, 10);
    TRect R{0, 0, 40, 20};
    RotatedBounds(R, 0);
    EXPECT_EQ(R, TRect(0, 0, 40, 20));
    RotatedBounds(R, 90);
    EXPECT_EQ(R, TRect(0, 0, 20, 40));
    R = {0, 0, 10, 10};
    RotatedBounds(R, 45);  // 5 * 1.414 = 7.07 -> 7
    EXPECT_EQ(R, TRect(0, 0, 14, 14));
    EXPECT_EQ(MaxOfInts({3, -1, 7}), 7);
    EXPECT_EQ(MinOfInts({3, -1, 7}), -1);
    EXPECT_EQ(MinOfFloats({2.5L, 0.5L}), 0.5L);
}

} // namespace
