// Bitmap, wave and string lists, the global container and the list files with their
// signatures (golden bytes).
#include "buttons/KitBitmapList.h"
#include "buttons/KitDraw.h"
#include "buttons/KitImageList.h"
#include "buttons/KitMultiContainer.h"
#include "buttons/KitTextLists.h"
#include "buttons/KitWave.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace std::string_literals;

// A canonical 44-byte PCM header (mono, 8000 Hz, 8 bits) and four samples.
std::string WaveBytes(const char* Tag = "WAVE") {
    // The sizes have to agree: 44 bytes of header and 4 samples make 48, the RIFF size leaves out
    // its first 8 bytes and is 40 (0x28), and the data size is 4. A Tag of other than four letters
    // would shift the fields after it.
    std::string Bytes = "RIFF"s + "\x28\0\0\0"s + Tag + "fmt "s + "\x10\0\0\0"s + "\x01\0\x01\0"s +
                        "\x40\x1f\0\0"s + "\x40\x1f\0\0"s + "\x01\0\x08\0"s + "data"s + "\x04\0\0\0"s + "\x80\x81\x82\x83"s;
    return Bytes;
}

TEST(KitWave, HeaderIsCheckedAndABadOneKeepsTheOldSound) {
    TKitWave Wave;
    TStringStream Good(WaveBytes());
    Wave.LoadStream(Good);
    // The stored size is the whole stream, header included: 44 + 4.
    EXPECT_EQ(Wave.WaveDataSize(), 48);
    TKitWaveInfo Info;
    EXPECT_TRUE(CheckWaveHeader(Wave.Data(), Info));
    EXPECT_EQ(Info.SamplesPerSec, 8000u);
    EXPECT_EQ(Info.Channels, 1);
    EXPECT_TRUE(Info.Pcm);
    // One channel of 8 bits makes one byte per sample frame.
    EXPECT_EQ(Info.BlockAlign, 1);

    // Same length and same fields, just the wrong form name, so the refusal rests on the tag
    // alone.
    TStringStream Bad(WaveBytes("WAVX"));
    try {
        Wave.LoadStream(Bad);
        // FAIL leaves the test by returning, not by throwing, so the catch below does not swallow
        // it.
        FAIL() << "no error";
    } catch (const EInvalidWave& E) {
        // A stream has no file name, so the message carries a fixed text in its place; LoadFile
        // below puts the path there.
        EXPECT_EQ(E.Message(), "TKitWave: Cannot open file (wave data)");
    }
    // The failed load left the earlier sound of 48 bytes in place.
    EXPECT_EQ(Wave.WaveDataSize(), 48);

    // A file that is no wave is named in the message.
    const std::string NotWave = testing::TempDir() + "kitwave-not-a-wave.wav";
    AtomicWriteFile(NotWave, WaveBytes("WAVX"));
    try {
        Wave.LoadFile(NotWave);
        FAIL() << "no error";
    } catch (const EInvalidWave& E) {
        EXPECT_EQ(E.Message(), "TKitWave: Cannot open file " + NotWave);
    }
    std::remove(NotWave.c_str());

    // The stream ends after 12 bytes, before any format chunk, which the check reports with an
    // exception of its own and not with false.
    TStringStream Short("RIFF\x28\0\0\0WAVE"s);
    EXPECT_THROW(CheckWaveHeader(&Short, Info), EErrorCheckingWave);
}

std::string Written(TKitCustomContainer& List) {
    TStringStream Stream;
    List.WriteItems(Stream, false);
    return Stream.DataString();
}

TEST(KitLists, EmptyItemsWriteOnlyTheirHeader) {
    TKitWaveList Waves(nullptr);
    Waves.AddItem(nullptr);
    // Four bytes of item count and one header byte of 0; nothing is written for the missing
    // content.
    EXPECT_EQ(Written(Waves), "\x01\0\0\0\0"s);
    TKitBitmapList Bitmaps(nullptr);
    Bitmaps.AddItem(nullptr);
    EXPECT_EQ(Written(Bitmaps), "\x01\0\0\0\0"s);
    TKitStringList Strings(nullptr);
    static_cast<TKitStringListItem*>(Strings.Item(Strings.AddItem(nullptr)))->Ident = 5;
    // Once Ident is set, the header byte is no longer 0 and the four bytes of the number follow
    // it.
    EXPECT_EQ(Written(Strings), "\x01\0\0\0\x04\x05\0\0\0"s);

    TStringStream Stream(Written(Waves));
    TKitWaveList Back(nullptr);
    Back.ReadItems(Stream, false);
    EXPECT_TRUE(Back.Item(0)->IsEmptyItem());
}

TEST(KitLists, ItemsRoundTripCompressedAndPlain) {
    // Compressed is a setting of each item and is given to all three before writing; the reading
    // side is told nothing and has to find it in the stream.
    for (bool Compressed : {false, true}) {
        TKitWaveList Waves(nullptr);
        auto* WaveItem = static_cast<TKitWaveListItem*>(Waves.Item(Waves.AddItem(nullptr)));
        WaveItem->Compressed = Compressed;
        TStringStream Sound(WaveBytes());
        WaveItem->Wave()->LoadStream(Sound);

        TKitStringList Strings(nullptr);
        auto* Lines = static_cast<TKitStringListItem*>(Strings.Item(Strings.AddItem(nullptr)));
        Lines->Compressed = Compressed;
        Lines->Items()->Add("first");
        Lines->Items()->Add("second");

        TKitBitmapList Bitmaps(nullptr);
        auto* Picture = static_cast<TKitBitmapListItem*>(Bitmaps.Item(Bitmaps.AddItem(nullptr)));
        Picture->Compressed = Compressed;
        TBitmap Red;
        KitFillBitmap(&Red, {0, 0, 3, 2}, clRed);
        Picture->SetBitmap(&Red);

        TStringStream WaveStream, LineStream, BitmapStream;
        WriteListFile(WaveStream, &Waves);
        WriteListFile(LineStream, &Strings);
        WriteListFile(BitmapStream, &Bitmaps);
        // The signature is written with its length before it, then come the item count and the
        // start of the first item. That start counts from the beginning of the stream: 9 + 4 + 4 =
        // 17 (0x11).
        EXPECT_EQ(WaveStream.DataString().substr(0, 17), "\x08KitWVL30\x01\0\0\0\x11\0\0\0"s);

        TKitWaveList WavesBack(nullptr);
        TKitStringList StringsBack(nullptr);
        TKitBitmapList BitmapsBack(nullptr);
        for (TStringStream* S : {&WaveStream, &LineStream, &BitmapStream}) S->SetPosition(0);
        ReadListFile(WaveStream, &WavesBack);
        ReadListFile(LineStream, &StringsBack);
        ReadListFile(BitmapStream, &BitmapsBack);
        EXPECT_EQ(static_cast<TKitWaveListItem*>(WavesBack.Item(0))->Wave()->WaveDataSize(), 48);
        // Each line is closed by a carriage return and line feed, the last one too.
        EXPECT_EQ(static_cast<TKitStringListItem*>(StringsBack.Item(0))->Items()->Text(), "first\r\nsecond\r\n");
        EXPECT_EQ(BitmapsBack.ImageDimension(0, 0), 3);
        // This is the bottom-right pixel of the 3x2 bitmap, so the whole area must have come back.
        EXPECT_EQ(BitmapsBack.ImagePixel({2, 1}, 0, 0), clRed);
    }
}

TEST(KitLists, ListFileKindsAndWrongSignatures) {
    struct TCase {
        std::string Bytes;
        int Kind;
    };
    // 0 to 5 stand for the known signatures and 6 for anything else: a wrong length byte, a name
    // cut short after a length of 8, or an empty stream.
    const TCase Cases[] = {
        {"\x08KitIML30", 0}, {"\x08KitBML30", 1}, {"\x08KitWVL30", 2}, {"\x08KitSLL30", 3},
        {"\x08KitGLL50", 4}, {"\x08KitRTL50", 5}, {"\x07KitIML30", 6}, {"\x08KitIML3", 6}, {"", 6},
    };
    for (const auto& Case : Cases) {
        TStringStream Stream(Case.Bytes);
        EXPECT_EQ(KitListFileKind(Stream), Case.Kind) << Case.Bytes;
    }
    // An image list file with an item count of 0. The rest of it is complete, so the error comes
    // from the signature, which belongs to another kind of list.
    TStringStream Images("\x08KitIML30\0\0\0\0"s);
    TKitBitmapList Bitmaps(nullptr);
    EXPECT_THROW(ReadListFile(Images, &Bitmaps), EReadError);
}

TEST(KitLists, BitmapListAnswersForEmptyAndMissingItems) {
    TKitBitmapList List(nullptr);
    // Unlike the image list, which answers -1 for a missing item, the bitmap list answers 0 both
    // here and for an item without a bitmap.
    EXPECT_EQ(List.ImageCount(0), 0);
    List.AddItem(nullptr);
    EXPECT_EQ(List.ImageCount(0), 0);
    EXPECT_FALSE(List.IsValidImage(0, 0));
    EXPECT_EQ(List.ImageTransparentColor(2, 0), clWhite);
}

TEST(KitGlobalContainer, SignaturesNameTheGlobalLists) {
    TKitContainer* Global = GlobalContainer();
    EXPECT_EQ(ReadGlobalListRef("KitBML30"), Global->BitmapList());
    EXPECT_EQ(ReadGlobalListRef("KitIML30"), Global->ImageList());
    // A valid list signature, but wave lists can't be referred to this way, so the answer is null.
    EXPECT_EQ(ReadGlobalListRef("KitWVL30"), nullptr);
    EXPECT_EQ(GlobalListRef(Global->ImageList()), "KitIML30");
    EXPECT_TRUE(IsGlobalList(Global->BitmapList()));
    EXPECT_FALSE(IsGlobalList(nullptr));
    TKitContainer Own(nullptr);
    // What counts is the list object itself and not its type: the image list of another container
    // is not global, and its reference is empty.
    EXPECT_FALSE(IsGlobalList(Own.ImageList()));
    EXPECT_EQ(GlobalListRef(Own.ImageList()), "");
}

TEST(KitGlobalContainer, AListChangeReachesTheContainerAndItsLinks) {
    TKitContainer Own(nullptr);
    int Changes = 0, Linked = 0;
    Own.OnChange = [&](TObject*) { ++Changes; };
    TKitChangeLink Link;
    Link.OnChange = [&](TObject*) { ++Linked; };
    Own.RegisterLink(&Link);
    // A single change in an inner list has to travel up to the container's own handler and to the
    // registered link, once each.
    Own.StringList()->AddItem(nullptr);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Linked, 1);
    EXPECT_EQ(GlobalContainer()->StringList()->Count(), 0);  // not pushed at run time
}

} // namespace
