// The picture format table agrees with itself and with the engine's readers and writers.
#include "platform/pix/PixCodec.h"
#include "platform/pix/PixFormatTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(PixFormatTable, CodesNamesAndExtensionsAreUnique) {
    std::set<int32_t> Codes;
    std::set<std::string_view> Names;
    for (const TPixFormat& F : PixFormats) {
        EXPECT_TRUE(Codes.insert(F.Code).second) << "format code " << F.Code << " has two rows";
        EXPECT_TRUE(Names.insert(F.Name).second) << F.Name << " names two rows";
        EXPECT_FALSE(F.Extension.empty()) << F.Name;
        for (char C : F.Extension) EXPECT_FALSE(C >= 'A' && C <= 'Z') << F.Name << ": the save extension is lower case";
        EXPECT_EQ(!F.Magick.empty(), F.Reader == TPixReader::Magick) << F.Name << ": a coder name exactly where MagickCore reads it";
    }
    std::set<std::string_view> Extensions;
    for (const TPixExtension& E : PixExtensions) {
        EXPECT_TRUE(Extensions.insert(E.Name).second) << E.Name << " is listed twice";
        EXPECT_TRUE(E.Code == 0 || PixFormatOf(E.Code)) << E.Name << ": its code has no row in PixFormats";
    }
}

// Every format the table says is saved has a writer that saves exactly those depths, and no other
// format has one.
TEST(PixFormatTable, EverySavedFormatHasItsWriter) {
    for (const TPixFormat& F : PixFormats) {
        SCOPED_TRACE(std::string(F.Name));
        uint32_t Depths = 0;
        for (int32_t Bits : Pix_SaveBitsPerPixelList(F.Code)) Depths |= PixCodec::DepthBit(Bits);
        EXPECT_EQ(Depths, F.Saves) << "the depths written differ from the row's";
        EXPECT_EQ(PixCodec::FindByFormat(F.Code) != nullptr, F.Saves != 0);
        EXPECT_EQ(PixMagickWrites(F.Code), F.Saves != 0 && !F.Magick.empty());
    }
}

// The formats read by the engine's own codecs have a codec of their code or are told by one.
TEST(PixFormatTable, TheEnginesReadersAreInTheTable) {
    for (const PixCodec::TCodec* C : PixCodec::Codecs()) {
        if (C->Format == 0) continue;  // MagickCore: its allow-list is checked when it compiles
        const TPixFormat* F = PixFormatOf(C->Format);
        ASSERT_NE(F, nullptr) << C->Name;
        EXPECT_EQ(F->Reader, TPixReader::Engine) << C->Name;
    }
}

}  // namespace
