#include "CollectionsTestSupport.h"

#include "../support/PictureFixtures.h"
#include "collections/DistributeConvertNames.h"
#include "collections/DistributeConvertRun.h"
#include "collections/DistributionFeature.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixFile.h"
#include "platform/pix/PixFileFormats.h"
#include "platform/pix/PixFormatTable.h"
#include "rtl/OutcomeLines.h"
#include "rtl/Threads.h"
#include "ui/StdCtrls.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <tuple>

#include <sys/stat.h>

namespace {

class DistributeConvert : public TCollectionsTest {
protected:
    void SetUp() override {
        TCollectionsTest::SetUp();
        // The page's format and depth lists are filled when the form is made.
        ASSERT_EQ(static_cast<size_t>(Main.Form->CMBCNVTYPE->Items()->Count()), Offered().size());
        ASSERT_EQ(Offered().front().Ext, std::string("JPG"));
        ASSERT_EQ(Depths(), ConvertDepthsFor(FILE_JPEG).size());
        ZipTest::fs::create_directories(Dir / "out");
    }
    size_t Depths() const { return static_cast<size_t>(Main.Form->CMBCNVBIT->Items()->Count()); }
    std::vector<TConvertFormat> Offered() const {
        return ConvertFormats([this](const std::string& Ext) { return Main.Form->SetFileType(Ext); });
    }
    // Chooses the format with extension Ext and the depth Bits, then runs the conversion into
    // Folder to its end.
    void Convert(const std::string& Ext, int Bits, const std::string& Folder) {
        TLumivex1& F = *Main.Form;
        const std::vector<TConvertFormat> Formats = Offered();
        Choose(Ext, Bits);
        F.DSText1->SetText(Folder);
        DistributionOf(F).ConvertDistribution();
        while (DistributionOf(F).ConversionRunning())
            CheckSynchronize(50);
    }
    // Chooses the format with extension Ext, as the user does, and then the depth Bits.
    void Choose(const std::string& Ext, int Bits) {
        TLumivex1& F = *Main.Form;
        const std::vector<TConvertFormat> Formats = Offered();
        for (size_t I = 0; I < Formats.size(); ++I)
            if (Ext == Formats[I].Ext) F.CMBCNVTYPE->SetItemIndex(static_cast<int>(I));
        F.CMBCNVTYPE->OnChange(F.CMBCNVTYPE);
        const std::string Text = Bits == 1 ? "1 Bit" : std::to_string(Bits) + " Bits";
        for (int I = 0; I < F.CMBCNVBIT->Items()->Count(); ++I)
            if (F.CMBCNVBIT->Items()->Strings(I) == Text) F.CMBCNVBIT->SetItemIndex(I);
    }
    std::string Picture(const std::string& Name, const char* Format = "png") {
        ZipTest::WriteFile(Dir / Name, TinyPicture(Format, 6, 4, 0x3060C0, 0xFFFFFF));
        return Path(Name);
    }
};

TEST(ConvertNames, NewNameReplacesOnlyTheLastExtension) {
    const std::tuple<const char*, const char*, const char*, const char*> Cases[] = {
        {"/a/pic.bmp", "/out", "JPG", "/out/pic.JPG"},
        {"/a/2024.01.05.jpg", "/out/", "PNG", "/out/2024.01.05.PNG"},
        {" /a/my.pic.bmp ", "/out", "TIF", "/out/my.pic.TIF"},
        {"/a/README", "/out", "PNG", "/out/README.PNG"},
        {"/a/.profile", "/out", "PNG", "/out/.profile.PNG"},
        {"/a/archive.tar.gz", "/o/u t", "BMP", "/o/u t/archive.tar.BMP"},
    };
    for (const auto& [Source, Folder, Ext, Expected] : Cases)
        EXPECT_EQ(ConvertedName(Source, Folder, Ext), Expected) << Source;
}

TEST(ConvertNames, FormatTableGivesTheEngineCodes) {
    TMainFormFixture Main;
    const std::pair<const char*, int32_t> Cases[] = {
        {"JPEG", FILE_JPEG}, {"TIFF", FILE_TIF}, {"PNG", FILE_PNG}, {"PSP", FILE_PSP}, {"DIC", FILE_DICOM},
        {"SGI", FILE_SGI},   {"PBM", FILE_PNM},  {"jpg", 0},        {"XYZ", 0},
    };
    for (const auto& [Ext, Code] : Cases)
        EXPECT_EQ(Main.Form->SetFileType(Ext), Code) << Ext;
}

TEST_F(DistributeConvert, TheFormatListOffersOnlyWhatTheEngineWrites) {
    // Each format offered is written, in the first depth the engine names for it.
    TLumivex1& F = *Main.Form;
    TStrings* Items = F.CMBCNVTYPE->Items();
    ASSERT_GT(Items->Count(), 0);
    const std::vector<TConvertFormat> Formats = Offered();
    List({Picture("a.png")});
    for (int I = 0; I < Items->Count(); ++I) {
        const TConvertFormat& Format = Formats[I];
        SCOPED_TRACE(Format.Ext);
        EXPECT_EQ(Items->Strings(I), Format.Text);
        const std::vector<int32_t> Depths = Pix_SaveBitsPerPixelList(F.SetFileType(Format.Ext));
        ASSERT_FALSE(Depths.empty());
        Convert(Format.Ext, Depths.front(), Path("out"));
        EXPECT_EQ(Status(), "Successfully Converted 1 Files");
        EXPECT_TRUE(Boxes.empty());
        Boxes.clear();
    }
    // A format the engine does not write is not offered.
    for (int I = 0; I < Items->Count(); ++I) EXPECT_NE(Items->Strings(I), "Kodak Format(PCD)");
}

// GIF is offered (the README lists it among the formats written) and a picture converted to it
// is a GIF file with the picture's size and colours.
TEST_F(DistributeConvert, APictureConvertedToGifIsAGifWithItsColours) {
    const std::vector<TConvertFormat> Formats = Offered();
    ASSERT_TRUE(std::ranges::any_of(Formats, [](const TConvertFormat& F) { return std::string(F.Ext) == "GIF"; }));
    List({Picture("a.png")});
    Convert("GIF", 8, Path("out"));
    EXPECT_EQ(Status(), "Successfully Converted 1 Files");
    EXPECT_TRUE(Boxes.empty());
    const std::string Written = ZipTest::ReadFile(Dir / "out" / "a.GIF");
    ASSERT_GE(Written.size(), 6u);
    EXPECT_EQ(Written.substr(0, 4), "GIF8");
    QImage Back;
    ASSERT_TRUE(Back.loadFromData(QByteArray::fromStdString(Written), "GIF"));
    ASSERT_EQ(Back.size(), QSize(6, 4));
    EXPECT_EQ(Back.pixel(3, 1) & 0xFFFFFF, 0x3060C0u);
    EXPECT_EQ(Back.pixel(0, 3) & 0xFFFFFF, 0xFFFFFFu);
}

// The depth list offers only the depths the chosen format is written in: GIF 8 bits and below,
// chosen at 8 when 24 was chosen before; back on PNG, the deeper ones return.
TEST_F(DistributeConvert, TheDepthListFollowsTheFormat) {
    TLumivex1& F = *Main.Form;
    const auto Items = [&F] {
        std::vector<std::string> Texts;
        for (int I = 0; I < F.CMBCNVBIT->Items()->Count(); ++I) Texts.push_back(F.CMBCNVBIT->Items()->Strings(I));
        return Texts;
    };
    EXPECT_EQ(F.CMBCNVBIT->Items()->Strings(F.CMBCNVBIT->ItemIndex()), "24 Bits");
    Choose("GIF", 0);
    const std::vector<std::string> Gif = Items();
    ASSERT_FALSE(Gif.empty());
    EXPECT_EQ(Gif.front(), "8 Bits");
    for (const char* Deep : {"32 Bits", "24 Bits", "16 Bits"})
        EXPECT_EQ(std::ranges::count(Gif, std::string(Deep)), 0) << Deep;
    EXPECT_EQ(F.CMBCNVBIT->ItemIndex(), 0);
    Choose("PNG", 0);
    EXPECT_EQ(std::ranges::count(Items(), std::string("24 Bits")), 1);
    EXPECT_EQ(F.CMBCNVBIT->Items()->Strings(F.CMBCNVBIT->ItemIndex()), "8 Bits");
}

// A choice that cannot be converted (here no depth) is refused at OK before the missing target
// folder is offered or made.
TEST_F(DistributeConvert, ARefusedChoiceMakesNoFolder) {
    List({Picture("a.png")});
    TLumivex1& F = *Main.Form;
    DistributionOf(F).DistributeOp = "V";
    Choose("GIF", 8);
    F.CMBCNVBIT->SetItemIndex(-1);
    F.DSText1->SetText(Path("new"));
    Answers = {IDYES};
    DistributionOf(F).DSOKBtnClick(nullptr);
    EXPECT_FALSE(ZipTest::fs::exists(Dir / "new"));
    EXPECT_EQ(Status(), "Convert Unsuccessful");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].find("does not exist"), std::string::npos) << Boxes[0];
}

TEST_F(DistributeConvert, DatedNamesGiveOneFileEach) {
    List({Picture("2024.01.05.png"), Picture("2024.01.06.png")});
    Convert("BMP", 24, Path("out"));
    EXPECT_EQ(ZipTest::Listing(Dir / "out"), (std::vector<std::string>{"2024.01.05.BMP", "2024.01.06.BMP"}));
    EXPECT_EQ(Status(), "Successfully Converted 2 Files");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(DistributeConvert, SourceIsNeverOverwrittenByItsOwnCopy) {
    const std::string Source = Picture("a.PNG");
    const std::string Bytes = ZipTest::ReadFile(Source);
    ZipTest::fs::create_directory_symlink(Dir, Dir / "link");
    for (const std::string& Folder : {Dir.string() + "/", Path("link"), Path("link") + "/"}) {
        List({Source});
        Convert("PNG", 8, Folder);
        EXPECT_EQ(ZipTest::ReadFile(Source), Bytes) << Folder;
        EXPECT_TRUE(Boxes.size() == 1 && Boxes[0].find("replace the picture itself") != std::string::npos)
            << Folder;
        EXPECT_EQ(Status(), "Converted 0 of 1 Files: 1 Kept, 0 Failed");
        Boxes.clear();
    }
}

TEST_F(DistributeConvert, ExistingTargetsAreAskedAbout) {
    // Answer, whether another file takes the old target's place as the question is answered, the
    // old target's (or that file's) bytes after the run, the status: only the file asked about is
    // replaced.
    const std::tuple<int, bool, bool, const char*> Cases[] = {
        {IDNO, false, true, "Converted 1 of 2 Files: 1 Kept, 0 Failed"},
        {IDYES, false, false, "Successfully Converted 2 Files"},
        {IDYES, true, true, "Converted 1 of 2 Files: 0 Kept, 1 Failed"},
        {IDCANCEL, false, true, "Convert Cancelled"},
    };
    List({Picture("a.png"), Picture("b.png")});
    for (const auto& [Answer, Swapped, Kept, Expected] : Cases) {
        SCOPED_TRACE(Swapped ? "swapped" : "");
        ZipTest::WriteFile(Dir / "out" / "a.BMP", "the user's own");
        ZipTest::fs::remove(Dir / "out" / "b.BMP");
        Boxes.clear();
        Answers = {Answer};
        OnBox = [&, Swapped = Swapped] {
            if (!Swapped) return;
            ZipTest::WriteFile(Dir / "out" / "theirs", "the user's own");
            ZipTest::fs::rename(Dir / "out" / "theirs", Dir / "out" / "a.BMP");
        };
        Convert("BMP", 24, Path("out"));
        OnBox = nullptr;
        ASSERT_FALSE(Boxes.empty());
        EXPECT_NE(Boxes[0].find("1 of the converted pictures exist already"), std::string::npos);
        EXPECT_EQ(ZipTest::ReadFile(Dir / "out" / "a.BMP") == "the user's own", Kept) << Answer;
        EXPECT_EQ(ZipTest::fs::exists(Dir / "out" / "b.BMP"), Answer != IDCANCEL) << Answer;
        EXPECT_EQ(Status(), Expected);
    }
}

// What is no file at a converted picture's name is refused by name and kind before the question
// about existing pictures, and what is there stays; one that appears after the question is told as
// what it is too, never as a file that appeared meanwhile.
TEST_F(DistributeConvert, WhatIsNoFileAtATargetIsRefusedBeforeAnyQuestionAndToldAsWhatItIs) {
    namespace fs = ZipTest::fs;
    ASSERT_EQ(::mkfifo((Dir / "out" / "pipe.BMP").c_str(), 0600), 0);
    fs::create_directory(Dir / "out" / "folder.BMP");
    fs::create_symlink(Dir / "out" / "nowhere", Dir / "out" / "dangling.BMP");
    ZipTest::WriteFile(Dir / "out" / "theirs.BMP", "the user's own");
    List({Picture("pipe.png"), Picture("folder.png"), Picture("dangling.png"), Picture("theirs.png"), Picture("free.png")});
    Answers = {IDNO};
    Convert("BMP", 24, Path("out"));
    ASSERT_GE(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0], ShownLine(Path("out/pipe.BMP") + " is a named pipe, not a file.") + "\n" +
                            ShownLine(Path("out/folder.BMP") + " is a folder, not a file.") + "\n" +
                            ShownLine(Path("out/dangling.BMP") + " is a link that leads nowhere, not a file.") +
                            "\nNothing was written there.");
    EXPECT_NE(Boxes[1].find("1 of the converted pictures exist already"), std::string::npos) << Boxes[1];
    EXPECT_TRUE(fs::is_fifo(Dir / "out" / "pipe.BMP"));
    EXPECT_TRUE(fs::is_symlink(Dir / "out" / "dangling.BMP"));
    EXPECT_EQ(ZipTest::ReadFile(Dir / "out" / "theirs.BMP"), "the user's own");
    EXPECT_TRUE(fs::exists(Dir / "out" / "free.BMP"));

    // Things that appear at the names after the plan, as the run comes to them.
    fs::create_symlink(Dir / "out" / "nowhere", Dir / "out" / "late.BMP");
    ASSERT_EQ(::mkfifo((Dir / "out" / "later.BMP").c_str(), 0600), 0);
    for (const char* Name : {"late.BMP", "later.BMP"}) {
        SCOPED_TRACE(Name);
        TConvertOutcome Outcome;
        ConvertPicture({Path("free.png"), Path(std::string("out/") + Name)}, {FILE_BMP, 24, 75}, Outcome, nullptr);
        EXPECT_EQ(Outcome.Converted, 0u);
        EXPECT_TRUE(Outcome.Skipped.empty());
        ASSERT_EQ(Outcome.Failed.size(), 1u);
        EXPECT_NE(Outcome.Failed[0].find(", not a file"), std::string::npos) << Outcome.Failed[0];
    }
}

TEST_F(DistributeConvert, TwoSourcesOfOneNameConvertTheFirstOnly) {
    List({Picture("a.png"), Picture("a.bmp", "bmp")});
    Convert("PNG", 24, Path("out"));
    EXPECT_EQ(ZipTest::Listing(Dir / "out"), std::vector<std::string>{"a.PNG"});
    EXPECT_EQ(Status(), "Converted 1 of 2 Files: 1 Kept, 0 Failed");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("a.bmp: would take the name a.PNG of a.png"), std::string::npos);
}

TEST_F(DistributeConvert, FormatAndDepthAreWhatIdentifySees) {
    // Format, bits per pixel, what identify names the format and the colour type, and the most
    // colours the file may hold (the picture has 1024).
    const std::tuple<const char*, int, const char*, int> Cases[] = {
        {"PNG", 24, "PNG TrueColor", 1024},  {"PNG", 32, "PNG TrueColorAlpha", 1024},
        {"PNG", 8, "PNG Palette", 256},      {"PNG", 1, "PNG Palette", 2},
        {"BMP", 4, "BMP3 Palette", 16},      {"JPG", 8, "JPEG Grayscale", 256},
        {"TIF", 24, "TIFF TrueColor", 1024}, {"TGA", 32, "TGA TrueColorAlpha", 1024},
    };
    // A picture of many colours, as a photograph has.
    QImage Colours(32, 32, QImage::Format_ARGB32);
    for (int Y = 0; Y < 32; ++Y)
        for (int X = 0; X < 32; ++X)
            Colours.setPixel(X, Y, qRgba(X * 8, Y * 8, (X + Y) * 4, 255));
    Colours.save(QString::fromStdString(Path("p.png")));
    List({Path("p.png")});
    for (const auto& [Ext, Bits, Expected, MaxColours] : Cases) {
        const std::string Target = Path("out/p." + std::string(Ext));
        ZipTest::fs::remove(Target);
        Convert(Ext, Bits, Path("out"));
        std::istringstream Seen(ZipTest::RunTool({"identify", "-format", "%m %[type] %k", Target}));
        std::string Format, Type;
        int Count = 0;
        Seen >> Format >> Type >> Count;
        EXPECT_EQ(Format + " " + Type, Expected) << Ext << " " << Bits;
        EXPECT_TRUE(Count > 1 && Count <= MaxColours) << Ext << " " << Bits << ": " << Count;
        if (MaxColours == 1024 && std::string(Ext) != "JPG") {
            EXPECT_EQ(Count, 1024) << Ext << " " << Bits;
        }
    }
    EXPECT_TRUE(Boxes.empty());
}

// A depth the format is not written in is not offered; the engine's reason names those it is.
TEST_F(DistributeConvert, UnsupportedChoiceSaysWhy) {
    Choose("PNG", 24);
    for (int I = 0; I < Main.Form->CMBCNVBIT->Items()->Count(); ++I)
        EXPECT_NE(Main.Form->CMBCNVBIT->Items()->Strings(I), "7 Bits");
    EXPECT_EQ(ConvertProblem("PNG", FILE_PNG, 7),
              "PNG files cannot be written with 7 bits per pixel; they can with 1, 4, 8, 24, 32.");
    // A format the engine does not write at all (the page does not offer it).
    EXPECT_EQ(ConvertProblem("PCD", FILE_PCD, 24), "Pictures cannot be written as PCD files.");
}

TEST_F(DistributeConvert, FailuresAreListedAndTheRestConverted) {
    ZipTest::WriteFile(Dir / "notes.txt", "no picture");
    List({Path("notes.txt"), Picture("p.png"), Path("gone.png")});
    Convert("BMP", 24, Path("out"));
    EXPECT_EQ(ZipTest::Listing(Dir / "out"), std::vector<std::string>{"p.BMP"});
    EXPECT_EQ(Status(), "Converted 1 of 3 Files: 0 Kept, 2 Failed");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("notes.txt: "), std::string::npos);
    EXPECT_NE(Boxes[0].find("gone.png: it does not exist"), std::string::npos);
}

TEST_F(DistributeConvert, NoChoiceSaysWhatToChoose) {
    List({Picture("p.png")});
    Main.Form->CMBCNVBIT->SetItemIndex(-1);
    Main.Form->DSText1->SetText(Path("out"));
    DistributionOf(*Main.Form).ConvertDistribution();
    EXPECT_FALSE(DistributionOf(*Main.Form).ConversionRunning());
    EXPECT_EQ(Boxes,
              std::vector<std::string>{"Choose the format and the colour depth to convert the pictures to."});
}

TEST_F(DistributeConvert, SecondStartWhileRunningIsRefused) {
    List({Picture("p.png")});
    Main.Form->DSText1->SetText(Path("out"));
    DistributionOf(*Main.Form).ConvertDistribution();
    ASSERT_TRUE(DistributionOf(*Main.Form).ConversionRunning());
    DistributionOf(*Main.Form).ConvertDistribution();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("A conversion is running"), std::string::npos);
    while (DistributionOf(*Main.Form).ConversionRunning())
        CheckSynchronize(50);
    EXPECT_EQ(Status(), "Successfully Converted 1 Files");
}

TEST_F(DistributeConvert, PreviewShowsThePictureBeingConverted) {
    List({Picture("p.png")});
    Convert("BMP", 24, Path("out"));
    ASSERT_TRUE(Main.Form->Image6->Visible());
    ASSERT_NE(Main.Form->Image6->Bitmap(), nullptr);
    EXPECT_EQ(Main.Form->Image6->Bitmap()->Width, 6);
}

TEST_F(DistributeConvert, StoppedRunSaysHowManyWereDone) {
    std::vector<TConvertJob> Jobs{{Picture("a.png"), Path("out/a.BMP")},
                                  {Picture("b.png"), Path("out/b.BMP")}};
    TConvertOutcome Before;
    Before.Total = 2;
    TConvertRun Run(Jobs, {FILE_BMP, 24, 0}, Before);
    TConvertOutcome Seen;
    Run.OnEnd = [&](const TConvertOutcome& O) { Seen = O; };
    Run.Terminate();
    Run.Start();
    Run.WaitFor();
    CheckSynchronize();
    EXPECT_TRUE(Seen.Stopped);
    EXPECT_EQ(Seen.Converted, 0u);
    EXPECT_TRUE(ZipTest::Listing(Dir / "out").empty());
    DistributionOf(*Main.Form).ConversionEnded(Seen);
    EXPECT_EQ(Status(), "Conversion Stopped: 0 of 2 Files Converted");
}

TEST_F(DistributeConvert, FormClosedMidRunWaitsForItsWorker) {
    std::vector<std::string> Paths;
    for (int I = 0; I < 6; ++I)
        Paths.push_back(Picture("p" + std::to_string(I) + ".png"));
    List(Paths);
    Main.Form->DSText1->SetText(Path("out"));
    DistributionOf(*Main.Form).ConvertDistribution();
    Main.Form.reset();
    CheckSynchronize();
    for (const auto& Name : ZipTest::Listing(Dir / "out"))
        EXPECT_EQ(Name.front(), 'p') << "no temporary left";
}

// The conversion's format list against the picture format table: each entry's extension has an
// engine code in the table, and every format the engine saves is offered.
TEST(ConvertFormatList, NamesTheTablesFormatsAndOffersEverySavedOne) {
    std::set<int32_t> Named;
    ConvertFormats([&Named](const std::string& Ext) {
        const TPixExtension* E = PixExtensionOf(Ext);
        EXPECT_TRUE(E && E->Code) << Ext << " (src/collections/DistributeConvertNames.cpp) has no engine code in "
                                         "PixExtensions (PixFormatTable.h)";
        if (E) Named.insert(E->Code);
        return E ? E->Code : 0;
    });
    for (const TPixFormat& F : PixFormats) {
        if (!F.Saves || F.Code == FILE_TIFLZW) continue;  // TIFF (LZW) is TIF's choice of coding
        EXPECT_EQ(Named.count(F.Code), 1u)
            << F.Name << ": the conversion's list in src/collections/DistributeConvertNames.cpp must offer it";
    }
}

} // namespace
