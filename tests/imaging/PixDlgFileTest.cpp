// The open and save dialogs: the save options offered agree with what the engine's save writes
// (every format, every depth, the JPEG quality), the chosen options round-trip into the image
// control's Save, Cancel changes nothing, the open dialog loads the chosen picture into the
// attached image, and long file names are kept whole.
#include "ImagingTestSupport.h"
#include "PixDlgTestSupport.h"

#include "imaging/PixDlgFile.h"
#include "imaging/PixDlgSaveForm.h"
#include "imaging/PixDlgSaveFormats.h"
#include "platform/pix/PixFile.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "ui/FileCtrl.h"
#include "ui/MessageDialogs.h"
#include "ui/Spin.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <filesystem>

namespace {

// Each format is tried with all six depths, so the test covers the refused ones as well as those
// on its list.
const int32_t AllDepths[] = {1, 4, 8, 16, 24, 32};

// Gives 0 when the file can't be read as a picture. No test expects a depth of 0, so a failed read
// fails the comparison instead of passing unnoticed.
int32_t LoadedDepth(const std::string& File) {
    FILEINFO Info;
    // The record carries its own size, taken from the same sizeof that goes into the call, so the
    // two can't disagree.
    Info.uStructSize = sizeof(Info);
    return Pix_FileInfo(File, &Info, sizeof(Info), 0, nullptr) == PIX_SUCCESS ? Info.BitsPerPixel : 0;
}

TEST(PixDlgSaveFormats, EveryOfferedDepthSavesAndEveryOtherIsRefused) {
    TBitmapHandleRecord Page = TestPage(16, 12);
    // With an empty format list the loop below would run zero times and the test would pass
    // without checking anything.
    ASSERT_FALSE(PixSaveFormats().empty());
    for (const TPixSaveFormat& F : PixSaveFormats()) {
        const std::vector<int32_t> Offered = Pix_SaveBitsPerPixelList(F.Format);
        EXPECT_FALSE(Offered.empty()) << F.Caption;
        for (int32_t Bits : AllDepths) {
            const bool IsOffered = std::find(Offered.begin(), Offered.end(), Bits) != Offered.end();
            std::string Data;
            const int32_t Code = Pix_SaveBitmapMemory(Data, &Page, F.Format, Bits, 2, nullptr);
            EXPECT_EQ(Code, IsOffered ? PIX_SUCCESS : PIX_ERROR_BITPERPIXEL) << F.Caption << " " << Bits;
            // A refused save has nothing to load back, so the check goes on to the next depth.
            if (Code != PIX_SUCCESS) continue;
            // A fresh record for each load; it is freed at the end of the round, before the next
            // depth makes its own.
            TBitmapHandleRecord Back;
            EXPECT_EQ(Pix_LoadMemory(reinterpret_cast<const uint8_t*>(Data.data()), Data.size(), &Back,
                                     PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, 0, nullptr, nullptr, nullptr, nullptr),
                      PIX_SUCCESS)
                << F.Caption << " " << Bits;
            // The width is compared rather than the pixels, because JPEG compression and the lower
            // depths may change colours while the size has to survive.
            EXPECT_EQ(Back.Width, 16) << F.Caption << " " << Bits;
            Pix_FreeBitmap(&Back);
        }
    }
    Pix_FreeBitmap(&Page);
}

// Quality and factor run in opposite directions and add up to 100: factor 2 is quality 98, and the
// dialog tests below pair 30 with 70 and 40 with 60. Quality 100 is therefore factor 0, and
// quality 1 is factor 99, the two ends of the accepted range.
TEST(PixDlgSaveFormats, QualityIsTheJpegQualityOfTheFactor) {
    for (int32_t Quality : {1, 10, 50, 75, 98, 100}) EXPECT_EQ(PixJpegQuality(PixQFactorOfQuality(Quality)), Quality);
    EXPECT_EQ(PixQualityOfQFactor(2), 98);
    EXPECT_EQ(PixQualityOfQFactor(150), 75);  // outside 0 … 99: the engine's default
    // A higher factor really gives a smaller file.
    TBitmapHandleRecord Page = TestPage(64, 64);
    // Both saves use the same page and depth, so the difference in size can come from the factor
    // alone.
    std::string Fine, Coarse;
    Pix_SaveBitmapMemory(Fine, &Page, FILE_JPEG, 24, PixQFactorOfQuality(95), nullptr);
    Pix_SaveBitmapMemory(Coarse, &Page, FILE_JPEG, 24, PixQFactorOfQuality(10), nullptr);
    EXPECT_LT(Coarse.size(), Fine.size());
    Pix_FreeBitmap(&Page);
    // Comparing two booleans checks both directions: JPEG must have the quality flag, and no other
    // format may have it.
    for (const TPixSaveFormat& F : PixSaveFormats()) EXPECT_EQ(F.Quality, F.Format == FILE_JPEG) << F.Caption;
}

// Declaration order matters here. Image is constructed with Host, so Host has to come first, and
// Dlg, declared last, is destroyed before the Host and Image it was given.
struct TFileDlgTest : TDlgFixture {
    TTempFolder Temp;
    std::unique_ptr<TForm> Host{new TForm(nullptr)};
    TCountingImage* Image = new TCountingImage(Host.get());
    TPixDlgFile Dlg{nullptr};
    TFileDlgTest() {
        Image->SetParent(Host.get());
        Assign(*Image, TestPage(10, 8));
        // Set back to 0 after the page is assigned, so that a test counts just the changes made
        // after the setup.
        Image->Changed = 0;
        Dlg.SetPixImage(Image);
    }
    // Drive gets the form while the dialog is up, and the code of the show call comes back. A
    // driver that returns without closing the form ends the dialog as a Cancel;
    // AnExtensionOfAFormatNotWrittenIsRefused relies on that.
    int32_t Save(const std::function<void(TPixDlgSaveForm*)>& Drive) {
        return RunDialog<TPixDlgSaveForm>(Dlg, [&] { return Dlg.ShowSaveDlg(0); }, Drive);
    }
    int32_t Open(const std::function<void(TPixDlgFileForm*)>& Drive) {
        return RunDialog<TPixDlgFileForm>(Dlg, [&] { return Dlg.ShowOpenDlg(0); }, Drive);
    }
};

TEST_F(TFileDlgTest, SaveFormOffersTheEnginesDepthsAndQualityOnlyForJpeg) {
    Save([&](TPixDlgSaveForm* Form) {
        for (const TPixSaveFormat& F : PixSaveFormats()) {
            // 24 is asked of every format, including those without it. The format itself must be
            // taken over either way, whatever becomes of the depth.
            Form->SetFormat(F.Format, 24);
            EXPECT_EQ(Form->Format(), F.Format);
            EXPECT_EQ(Form->BitsPerPixelChoices(), Pix_SaveBitsPerPixelList(F.Format)) << F.Caption;
            // The combo is filled from the same choices, so its row count has to follow when the
            // format changes; rows left from the previous format would show up here.
            EXPECT_EQ(Form->DepthCombo->Items()->Count(), static_cast<int>(Form->BitsPerPixelChoices().size()));
            EXPECT_EQ(Form->QualityEnabled(), F.Format == FILE_JPEG) << F.Caption;
        }
        // A depth the format lacks becomes the deepest it has up to 24.
        Form->SetFormat(FILE_GIF, 24);
        EXPECT_EQ(Form->BitsPerPixel(), 8);
    });
}

// Follows one set of options the whole way: from the dialog's fields into the form, through the
// user's changes and OK back into the fields, and from there into a real file.
TEST_F(TFileDlgTest, SaveOptionsRoundTripIntoTheImagesSave) {
    Dlg.FileName = Temp.Path("picture.jpg");
    Dlg.SaveFormat = FILE_JPEG;
    // Factor 30 has to appear in the form as quality 100 - 30 = 70.
    Dlg.SaveQFactor = 30;
    const int32_t Code = Save([&](TPixDlgSaveForm* Form) {
        EXPECT_EQ(Form->FileName(), Dlg.FileName);
        EXPECT_EQ(Form->QualitySpin->Value(), 70);
        EXPECT_EQ(Form->BitsPerPixel(), 24);  // the page's depth
        // Choosing GIF also swaps the extension of the name shown: picture.jpg comes back as
        // picture.gif although the driver doesn't touch the name.
        Form->SetFormat(FILE_GIF, 4);
        Form->SetPageNumber(2);
        Form->Buttons.Ok->Click();
    });
    EXPECT_EQ(Code, PIX_DLG_OK);
    EXPECT_EQ(Dlg.FileName, Temp.Path("picture.gif"));
    EXPECT_EQ(Dlg.FileTitle, "picture.gif");
    EXPECT_EQ(Dlg.SaveFormat, FILE_GIF);
    EXPECT_EQ(Dlg.SaveBitsPerPixel, 4);
    // GIF has no quality, so the factor set before the dialog must come back unchanged rather than
    // be reset.
    EXPECT_EQ(Dlg.SaveQFactor, 30);
    EXPECT_EQ(Dlg.SavePageNumber, 2);
    // The test sets neither size, yet both read 26400 after an OK. After a Cancel MaxFileSize
    // stays 0, which CancelChangesNothing checks.
    EXPECT_EQ(Dlg.MaxFileSize(), 26400);
    EXPECT_EQ(Dlg.MaxFileTitleSize(), 26400);
    EXPECT_EQ(Image->Save(Dlg.FileName, Dlg.SaveFormat, Dlg.SaveBitsPerPixel, Dlg.SaveQFactor, 0), PIX_SUCCESS);
    // The depth is read back from the file on disk, so a save that ignored the chosen 4 bits would
    // fail here even though it returned success.
    EXPECT_EQ(LoadedDepth(Dlg.FileName), 4);
}

// A name without an extension is given the chosen format's, so the file can be opened and
// written back as a picture; a picture extension, even another format's, is kept.
TEST_F(TFileDlgTest, ANameWithoutAnExtensionTakesTheFormatsOwn) {
    // A trailing dot counts as no extension, so "end." becomes "end.bmp" and not "end..bmp".
    // "keep.JPEG" checks that neither the case nor the longer spelling is rewritten to ".jpg".
    const struct {
        int32_t Format;
        const char* Typed;
        const char* Saved;
    } Cases[] = {
        {FILE_JPEG, "holiday", "holiday.jpg"},   {FILE_BMP, "end.", "end.bmp"},
        {FILE_JPEG, "keep.JPEG", "keep.JPEG"},   {FILE_JPEG, "other.png", "other.png"},
    };
    for (const auto& C : Cases) {
        // An OK leaves the saved name in the dialog, so the start name is set again to keep one
        // case from leaking into the next.
        Dlg.FileName = Temp.Path("start.jpg");
        EXPECT_EQ(Save([&](TPixDlgSaveForm* Form) {
                      Form->SetFormat(C.Format, 24);
                      Form->SetFileName(Temp.Path(C.Typed));
                      Form->Buttons.Ok->Click();
                  }),
                  PIX_DLG_OK)
            << C.Typed;
        // FileName holds the full path and FileTitle the bare name; the added extension has to
        // reach both.
        EXPECT_EQ(Dlg.FileName, Temp.Path(C.Saved)) << C.Typed;
        EXPECT_EQ(Dlg.FileTitle, C.Saved) << C.Typed;
    }
}

// A typed or picked extension of a format the dialog offers chooses that format, and the name
// stays as typed; an extension the chosen format is saved with keeps it.
TEST_F(TFileDlgTest, ATypedExtensionOfAnOfferedFormatChoosesIt) {
    // "out.Tif" and "out.PNG" show that case doesn't matter. ".tiff" fits both TIFF formats, so
    // with FILE_TIFLZW chosen it must not fall back to plain FILE_TIF. ".jpeg" and ".dib" are
    // second spellings that still lead to JPEG and BMP.
    const struct {
        int32_t Format;
        const char* Typed;
        int32_t Chosen;
    } Cases[] = {
        {FILE_JPEG, "out.png", FILE_PNG},      {FILE_PNG, "out.jpeg", FILE_JPEG}, {FILE_JPEG, "out.Tif", FILE_TIF},
        {FILE_TIFLZW, "out.tiff", FILE_TIFLZW}, {FILE_JPEG, "out.dib", FILE_BMP},  {FILE_PNG, "out.PNG", FILE_PNG},
    };
    for (const auto& C : Cases) {
        Dlg.FileName = Temp.Path("start.jpg");
        EXPECT_EQ(Save([&](TPixDlgSaveForm* Form) {
                      Form->SetFormat(C.Format, 24);
                      // The order is important: the format is set first and the name second, so
                      // that the typed extension has a chosen format to override or to keep.
                      Form->SetFileName(C.Typed);
                      EXPECT_EQ(Form->Format(), C.Chosen) << C.Typed;
                      // Switching the format rewrites the extension in other cases, so this makes
                      // sure that a switch caused by the name doesn't rewrite the name in turn.
                      EXPECT_EQ(Form->FileNameEdit->Text(), C.Typed);
                      Form->Buttons.Ok->Click();
                  }),
                  PIX_DLG_OK)
            << C.Typed;
        EXPECT_EQ(Dlg.SaveFormat, C.Chosen) << C.Typed;
        EXPECT_EQ(Dlg.FileTitle, C.Typed);
    }
    // A file picked in the list chooses its format too.
    const std::string Listed = Temp.Path("listed.bmp");
    // The file has to exist before the dialog opens, or the list would have no row to pick.
    ASSERT_EQ(Image->Save(Listed, FILE_BMP, 24, 0, 0), PIX_SUCCESS);
    Dlg.FileName = Temp.Path("start.jpg");
    Dlg.SaveFormat = FILE_JPEG;
    Save([&](TPixDlgSaveForm* Form) {
        const int Row = Form->FileList->Items()->IndexOf("listed.bmp");
        ASSERT_GE(Row, 0);
        Form->FileList->SetItemIndex(Row);
        // The handler is called directly after the row is set, standing in for the user's click on
        // it.
        Form->FileList->OnClick(Form->FileList);
        EXPECT_EQ(Form->Format(), FILE_BMP);
    });
}

// OK on a name with an extension of no format the engine writes (a picture format it only reads,
// one it does not know, or none at all) says so, naming what it writes, and keeps the dialog
// open: the file would otherwise hold another format under that name, or a second extension
// behind it.
TEST_F(TFileDlgTest, AnExtensionOfAFormatNotWrittenIsRefused) {
    // Removes the hook in its destructor, so it also goes when a failed ASSERT leaves the test
    // early. A hook left behind would catch the messages of later tests and write into a destroyed
    // Told.
    struct TUnhook {
        ~TUnhook() { SetMessageBoxHook(nullptr); }
    } Unhook;
    std::vector<std::string> Told;
    // Answers OK in place of the message box and keeps the text for the checks below.
    SetMessageBoxHook([&Told](const TMessageBoxRequest& Request) {
        Told.push_back(Request.Text);
        return static_cast<int>(mrOk);
    });
    for (const char* Typed : {"scan.pcd", "shot.CRW", "drawing.wmf", "x.webp", "my.photo"}) {
        Told.clear();
        Dlg.FileName = Temp.Path("start.jpg");
        Dlg.SaveFormat = FILE_JPEG;
        EXPECT_EQ(Save([&](TPixDlgSaveForm* Form) {
                      Form->SetFileName(Typed);
                      Form->Buttons.Ok->Click();
                      // mrNone means that OK did not close the form. The driver then returns with
                      // it still open, which is why Save gives PIX_DLG_CANCEL.
                      EXPECT_EQ(Form->ModalResult(), mrNone) << Typed;
                      EXPECT_EQ(Form->Format(), FILE_JPEG) << Typed;
                  }),
                  PIX_DLG_CANCEL)
            << Typed;
        // Exactly one message per refused name; the ASSERT also protects the Told[0] reads that
        // follow.
        ASSERT_EQ(Told.size(), 1u) << Typed;
        // For "scan.pcd" the extension is ".pcd", upper-cased to ".PCD", and without its dot it
        // gives the text looked for: "PCD files".
        EXPECT_NE(Told[0].find(UpperCase(ExtractFileExt(Typed)).substr(1) + " files"), std::string::npos) << Told[0];
        EXPECT_NE(Told[0].find("\".jpg\" for JPEG"), std::string::npos) << Told[0];
        // The message has to name each format that can be written, so a format added to the list
        // is expected in the text too.
        for (const TPixSaveFormat& F : PixSaveFormats())
            EXPECT_NE(Told[0].find(" (." + F.Extension + ")"), std::string::npos) << Told[0];
    }
}

TEST_F(TFileDlgTest, JpegQualityChosenComesBackAsItsFactor) {
    Dlg.FileName = Temp.Path("q.jpg");
    Save([&](TPixDlgSaveForm* Form) {
        Form->QualitySpin->SetValue(60);
        Form->Buttons.Ok->Click();
    });
    EXPECT_EQ(Dlg.SaveFormat, FILE_JPEG);
    // Quality 60 comes back as factor 100 - 60 = 40.
    EXPECT_EQ(Dlg.SaveQFactor, 40);
}

TEST_F(TFileDlgTest, CancelChangesNothing) {
    Dlg.FileName = Temp.Path("keep.png");
    Dlg.SaveFormat = FILE_PNG;
    // The starting values differ from what the drivers below choose, so a value that slipped
    // through a Cancel would be noticed.
    Dlg.SaveBitsPerPixel = 8;
    Dlg.Filter = "PNG|*.png|All|*.*";
    // FilterIndex counts from 1: with two entries, 2 is "All".
    Dlg.FilterIndex = 2;
    EXPECT_EQ(Save([&](TPixDlgSaveForm* Form) {
                  Form->SetFormat(FILE_BMP, 1);
                  Form->SetFileName(Temp.Path("other.bmp"));
                  Form->Buttons.Cancel->Click();
              }),
              PIX_DLG_CANCEL);
    EXPECT_EQ(Open([&](TPixDlgFileForm* Form) {
                  EXPECT_EQ(Form->FilterIndex(), 2);
                  // The combo's rows count from 0, so this picks "PNG", which would come back as
                  // FilterIndex 1 if Cancel let it through.
                  Form->FilterCombo->SetItemIndex(0);
                  Form->Buttons.Cancel->Click();
              }),
              PIX_DLG_CANCEL);
    EXPECT_EQ(Dlg.FileName, Temp.Path("keep.png"));
    EXPECT_EQ(Dlg.SaveFormat, FILE_PNG);
    EXPECT_EQ(Dlg.SaveBitsPerPixel, 8);
    EXPECT_EQ(Dlg.FilterIndex, 2);
    EXPECT_EQ(Dlg.MaxFileSize(), 0);
    EXPECT_EQ(Dlg.LastError(), PIX_DLG_CANCEL);
    EXPECT_EQ(Image->Changed, 0);
}

// The type list widens until its field shows every caption whole, up to the preview column's
// right edge; short captions keep the field's width.
TEST_F(TFileDlgTest, TheTypeListShowsEveryCaptionWhole) {
    // The first filter has captions too long for the normal width, and the second has two short
    // ones that must leave the width alone.
    const struct {
        const char* Filter;
        bool Widens;
    } Cases[] = {
        {"JPEG and Pix Compressed (JPG and CMP)|*.JPG|Audio-Video (AVI, MPG, MPEG, MOV, ASF,WMV,WMA)|*.AVI", true},
        {"PNG|*.png|All|*.*", false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Filter);
        Dlg.Filter = Case.Filter;
        Open([&](TPixDlgFileForm* Form) {
            // The Qt combo box sits somewhere below the control's own widget, so it is searched
            // for; the test needs it for its style and font.
            auto* Widget = Form->FilterCombo->Widget()->findChild<QComboBox*>();
            ASSERT_NE(Widget, nullptr);
            // The style works out the text field from this option, so it has to describe the real
            // widget. The result excludes the frame and the arrow, and is the room a caption
            // really has.
            QStyleOptionComboBox Option;
            Option.initFrom(Widget);
            Option.editable = Widget->isEditable();
            Option.frame = true;
            const QRect Field =
                Widget->style()->subControlRect(QStyle::CC_ComboBox, &Option, QStyle::SC_ComboBoxEditField, Widget);
            // Compares pixels with pixels: the caption as drawn in the widget's own font against
            // the width of the field.
            for (int I = 0; I < Widget->count(); ++I)
                EXPECT_GE(Field.width(), Widget->fontMetrics().horizontalAdvance(Widget->itemText(I)))
                    << Widget->itemText(I).toStdString();
            // The file name edit keeps the normal width and so serves as the measure of whether
            // the type list has grown.
            EXPECT_EQ(Form->FilterCombo->Width() > Form->FileNameEdit->Width(), Case.Widens);
            EXPECT_LE(Form->FilterCombo->Left() + Form->FilterCombo->Width(),
                      Form->Preview->Left() + Form->Preview->Width());
            Form->Buttons.Cancel->Click();
        });
    }
}

TEST_F(TFileDlgTest, OpenLoadsTheChosenPictureIntoTheImage) {
    const std::string File = Temp.Path("two.gif");
    // The picture is 6 wide and the fixture's page 10, so the width tells which of the two the
    // control holds.
    WriteTestGif(File, 1, 6, 5);
    Dlg.Filter = "Pictures|*.gif;*.png|All files|*.*";
    Dlg.InitialDir = ExtractFileDir(File);
    Dlg.SetDialogFlags(PIX_DLG_FILE_LOAD);
    const int32_t Code = Open([&](TPixDlgFileForm* Form) {
        // A count of 1 shows that the dialog started in InitialDir and that the filter let the GIF
        // through. As an ASSERT it also keeps row 0 from being used on an empty list.
        ASSERT_EQ(Form->FileList->Items()->Count(), 1);
        Form->FileList->SetItemIndex(0);
        Form->FileList->OnClick(Form->FileList);
        EXPECT_EQ(Form->FileName(), File);
        EXPECT_EQ(Form->Preview->Bitmap()->Width, 6);  // the preview shows the file
        Form->Buttons.Ok->Click();
    });
    EXPECT_EQ(Code, PIX_DLG_OK);
    EXPECT_EQ(Dlg.FileName, File);
    EXPECT_EQ(Dlg.FileTitle, "two.gif");
    EXPECT_EQ(Dlg.FileFormat, FILE_GIF);
    EXPECT_EQ(Dlg.FilterIndex, 1);
    EXPECT_EQ(Image->Bitmap()->Width, 6);
    // One pixel is compared as well as the width, so a bitmap of the right size with the wrong
    // content fails.
    EXPECT_EQ(PixelOf(*Image->Bitmap(), 3, 2), TestColor(0, 3, 2));
    // The load must reach the control as a single change, not as one for the preview and another
    // for the OK.
    EXPECT_EQ(Image->Changed, 1);
    EXPECT_FALSE(PixBitmapAllocated(Dlg.Bitmap()));  // handed over
    EXPECT_FALSE(Image->RefBitmap());
}

// OK with no file chosen keeps the open dialog up; once a name is typed, OK takes it.
TEST_F(TFileDlgTest, OkWithoutAFileKeepsTheOpenDialogOpen) {
    const std::string File = Temp.Path("b.gif");
    WriteTestGif(File, 1, 3, 3);
    Dlg.SetDialogFlags(PIX_DLG_FILE_LOAD);
    const int32_t Code = Open([&](TPixDlgFileForm* Form) {
        // Clears the name so that OK has nothing to take, whatever the dialog opened with.
        Form->SetFileName("");
        Form->Buttons.Ok->Click();
        EXPECT_EQ(Form->ModalResult(), mrNone);
        // The same form goes on after the refused OK, so the first attempt must not have left it
        // in a state that blocks the second.
        Form->SetFileName(File);
        Form->Buttons.Ok->Click();
        EXPECT_EQ(Form->ModalResult(), mrOk);
    });
    EXPECT_EQ(Code, PIX_DLG_OK);
    EXPECT_EQ(Dlg.FileName, File);
    EXPECT_EQ(Image->Bitmap()->Width, 3);
}

// OK on a folder's name, whole or as in the listed folder, lists that folder and keeps the dialog
// open for a file of it.
TEST_F(TFileDlgTest, OkOnAFoldersNameListsTheFolder) {
    const std::string Inner = Temp.Path("inner"), File = Temp.Path("inner/c.gif");
    ASSERT_TRUE(ForceDirectories(Inner));
    WriteTestGif(File, 1, 4, 2);
    Dlg.InitialDir = Temp.Path("");
    Dlg.SetDialogFlags(PIX_DLG_FILE_LOAD);
    const int32_t Code = Open([&](TPixDlgFileForm* Form) {
        // The second entry is wrapped in std::string because a braced list needs a single element
        // type to loop over.
        for (const std::string& Typed : {Inner, std::string("inner")}) {
            SCOPED_TRACE(Typed);
            // The first round leaves the dialog in the inner folder, where "inner" would name
            // nothing, so each round starts again from the parent.
            Form->SetFolder(Temp.Path(""));
            Form->SetFileName(Typed);
            Form->Buttons.Ok->Click();
            EXPECT_EQ(Form->ModalResult(), mrNone);
            // Inner has no trailing delimiter, so one on the listed directory is dropped before
            // the two are compared.
            EXPECT_EQ(ExcludeTrailingPathDelimiter(Form->FolderList->Directory()), Inner);
            // The folder's name has to leave the edit; if it stayed, the next OK would take it
            // again instead of a file.
            EXPECT_EQ(Form->FileNameEdit->Text(), "");
        }
        // A bare name is looked up in the folder now listed, so "c.gif" must come back as the full
        // path of inner/c.gif.
        Form->SetFileName("c.gif");
        Form->Buttons.Ok->Click();
    });
    EXPECT_EQ(Code, PIX_DLG_OK);
    EXPECT_EQ(Dlg.FileName, File);
    EXPECT_EQ(Image->Bitmap()->Width, 4);
}

// Without PIX_DLG_FILE_LOAD an OK just reports the name: the control keeps its page of width 10
// and sees no change.
TEST_F(TFileDlgTest, OpenWithoutLoadLeavesTheImage) {
    const std::string File = Temp.Path("a.gif");
    WriteTestGif(File, 1, 3, 3);
    Dlg.FileName = File;
    EXPECT_EQ(Open([&](TPixDlgFileForm* Form) { Form->Buttons.Ok->Click(); }), PIX_DLG_OK);
    EXPECT_EQ(Dlg.FileName, File);
    EXPECT_EQ(Image->Bitmap()->Width, 10);
    EXPECT_EQ(Image->Changed, 0);
}

// Called directly and not through Open, because no form is expected to appear for a driver to work
// on.
TEST_F(TFileDlgTest, LoadWithoutAnImageIsRefusedBeforeAnyWindow) {
    Dlg.SetPixImage(nullptr);
    Dlg.SetDialogFlags(PIX_DLG_FILE_LOAD);
    Dlg.SetName("PixDialog1");
    try {
        Dlg.ShowOpenDlg(0);
        // Reached if the call returns normally; without it a missing exception would pass the
        // test.
        FAIL() << "no exception";
    } catch (const EPixDlgFileError& E) {
        // The text joins the component's name, the code and the method that failed. The blanks
        // before the line break and at the end are part of it.
        EXPECT_STREQ(E.what(), "PixDialog1 \nError code: -13\nShowOpenDlg: Invalid parameter passed. ");
    }
    EXPECT_EQ(Dlg.ActiveForm(), nullptr);
}

TEST_F(TFileDlgTest, BufferSizesOf1To255AreRefused) {
    // With method errors off a refused size is reported through LastError; with them on, further
    // down, the same kind of refusal throws.
    Dlg.SetEnableMethodErrors(false);
    Dlg.SetMaxFileSize(300);
    Dlg.SetMaxFileSize(100);
    // The refused 100 must leave the earlier 300 in place. 0 is still accepted, and so is 256, the
    // first size above the refused range.
    EXPECT_EQ(Dlg.MaxFileSize(), 300);
    EXPECT_EQ(Dlg.LastError(), -13);
    Dlg.SetMaxFileSize(0);
    EXPECT_EQ(Dlg.MaxFileSize(), 0);
    Dlg.SetMaxFileTitleSize(256);
    EXPECT_EQ(Dlg.MaxFileTitleSize(), 256);
    Dlg.SetEnableMethodErrors(true);
    EXPECT_THROW(Dlg.SetMaxFileTitleSize(1), EPixDlgFileError);
    EXPECT_EQ(Dlg.MaxFileTitleSize(), 256);
}

TEST_F(TFileDlgTest, LongNamesAreKeptWhole) {
    // Beyond 4096 bytes no file system call takes the path; the dialog still hands it back whole
    // (also beyond the 32767 characters a line edit holds by default).
    const std::string Huge = Temp.Path(std::string(40000, 'n') + ".jpg");
    Dlg.FileName = Huge;
    // The size is far below the 40000 characters of the name, so a dialog that cut names to it
    // would fail here.
    Dlg.SetMaxFileSize(300);
    EXPECT_EQ(Save([&](TPixDlgSaveForm* Form) { Form->Buttons.Ok->Click(); }), PIX_DLG_OK);
    EXPECT_EQ(Dlg.FileName, Huge);
    EXPECT_EQ(Dlg.FileTitle, std::string(40000, 'n') + ".jpg");
    // Beyond 260 the file really exists and is loaded from its full path.
    std::string Folder = Temp.Path("");
    // Three folders of 100 characters and a slash give 303 characters on their own. The length is
    // spread over levels because file systems commonly limit a single name to 255.
    for (int I = 0; I < 3; ++I) Folder += std::string(100, char('a' + I)) + "/";
    std::filesystem::create_directories(Folder);
    const std::string File = Folder + "deep.gif";
    // Makes sure that the path really is beyond the old limit, since otherwise the rest would
    // prove nothing.
    ASSERT_GT(File.size(), 300u);
    WriteTestGif(File, 1, 7, 4);
    Dlg.FileName = File;
    Dlg.SetDialogFlags(PIX_DLG_FILE_LOAD);
    EXPECT_EQ(Open([&](TPixDlgFileForm* Form) {
                  EXPECT_EQ(Form->FileName(), File);
                  Form->Buttons.Ok->Click();
              }),
              PIX_DLG_OK);
    EXPECT_EQ(Dlg.FileName, File);
    EXPECT_EQ(Image->Bitmap()->Width, 7);
}

TEST_F(TFileDlgTest, SeveralFilesAreReportedOneByOne) {
    for (const char* N : {"a.gif", "b.gif", "c.gif"}) WriteTestGif(Temp.Path(N), 1, 2, 2);
    Dlg.InitialDir = ExtractFileDir(Temp.Path("a.gif"));
    Dlg.OpenFlags = OFN_ALLOWMULTISELECT;
    std::vector<std::pair<int32_t, int32_t>> Calls;
    std::vector<std::string> Names;
    // Dlg.FileName is read inside the callback, so it must already hold the file being reported.
    // With two files chosen the second argument runs 50, 100, while the first is 100 both times.
    Dlg.OnOpenFile = [&](int32_t File, int32_t Total) {
        Calls.push_back({File, Total});
        Names.push_back(ExtractFileName(Dlg.FileName));
        return 1;
    };
    EXPECT_EQ(Open([&](TPixDlgFileForm* Form) {
                  ASSERT_EQ(Form->FileList->Items()->Count(), 3);
                  // Rows 0 and 2 leave a gap, so reporting the whole range from first to last
                  // would wrongly include b.gif.
                  Form->FileList->SetSelected(0, true);
                  Form->FileList->SetSelected(2, true);
                  Form->Buttons.Ok->Click();
              }),
              PIX_DLG_OK);
    EXPECT_EQ(Calls, (std::vector<std::pair<int32_t, int32_t>>{{100, 50}, {100, 100}}));
    EXPECT_EQ(Names, (std::vector<std::string>{"a.gif", "c.gif"}));
    EXPECT_EQ(Dlg.FileFormat, FILE_GIF);
}

// Keys as the user types them into Target, then Enter.
void TypeAndEnter(QWidget* Target, const std::string& Text) {
    // sendEvent delivers at once, so the edit has handled a key before the next one is sent.
    const auto Press = [Target](Qt::Key Key, const QString& KeyText) {
        for (QEvent::Type Type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent Event(Type, Key, Qt::NoModifier, KeyText);
            QCoreApplication::sendEvent(Target, &Event);
        }
    };
    for (const char C : Text) {
        // Letters, digits and the dot get their own key codes, and any other character goes out as
        // the underscore key. The character itself travels in the event's text, which is what a
        // line edit inserts.
        const Qt::Key Key = C >= 'a' && C <= 'z'   ? static_cast<Qt::Key>(Qt::Key_A + (C - 'a'))
                            : C >= '0' && C <= '9' ? static_cast<Qt::Key>(Qt::Key_0 + (C - '0'))
                            : C == '.'             ? Qt::Key_Period
                                                   : Qt::Key_Underscore;
        Press(Key, QString(QChar(C)));
    }
    Press(Qt::Key_Return, "\r");
}

// The name the dialog opens with is selected, as in every file dialog: a name typed at once
// replaces it, and Enter takes the typed name in the dialog's folder.
TEST_F(TFileDlgTest, ANameTypedAtOnceReplacesTheOneShown) {
    // The widths 5 and 9 tell which of the two files was loaded in the end.
    WriteTestGif(Temp.Path("pic.gif"), 1, 5, 4);
    WriteTestGif(Temp.Path("other.gif"), 1, 9, 6);
    // Checks the selection twice, in the control's own values and in the Qt line edit below it,
    // because typing acts on the latter.
    const auto ExpectSelected = [](TEdit* Edit) {
        EXPECT_EQ(GetFocus(), Edit->Handle());
        EXPECT_EQ(Edit->SelStart(), 0);
        EXPECT_EQ(Edit->SelLength(), static_cast<int>(Edit->Text().size())) << "the name shown is not selected";
        auto* Line = Edit->Widget()->findChild<QLineEdit*>();
        ASSERT_NE(Line, nullptr);
        EXPECT_EQ(Line->selectedText(), Line->text());
    };
    Dlg.FileName = Temp.Path("pic.gif");
    Dlg.SetDialogFlags(PIX_DLG_FILE_LOAD);
    EXPECT_EQ(Open([&](TPixDlgFileForm* Form) {
                  ExpectSelected(Form->FileNameEdit);
                  // No button is clicked here: the Return key has to trigger OK. If the old name
                  // were not selected, the typed text would be added to it and the result would
                  // not be other.gif.
                  TypeAndEnter(Form->FileNameEdit->Widget()->findChild<QLineEdit*>(), "other.gif");
              }),
              PIX_DLG_OK);
    EXPECT_EQ(Dlg.FileName, Temp.Path("other.gif"));
    EXPECT_EQ(Image->Bitmap()->Width, 9);

    Dlg.FileName = Temp.Path("pic.gif");
    // With GIF already chosen, the typed ".gif" causes no change of format, so this part checks
    // just the replaced name.
    Dlg.SaveFormat = FILE_GIF;
    EXPECT_EQ(Save([&](TPixDlgSaveForm* Form) {
                  ExpectSelected(Form->FileNameEdit);
                  TypeAndEnter(Form->FileNameEdit->Widget()->findChild<QLineEdit*>(), "out.gif");
              }),
              PIX_DLG_OK);
    EXPECT_EQ(Dlg.FileName, Temp.Path("out.gif"));
    EXPECT_EQ(Image->Save(Dlg.FileName, Dlg.SaveFormat, 8, 0, 0), PIX_SUCCESS);
    EXPECT_TRUE(FileExists(Temp.Path("out.gif")));
}

// Both dialogs open with the keyboard in "File name", so a path typed at once lands there.
TEST_F(TFileDlgTest, TheDialogsOpenWithTheKeyboardInTheFileName) {
    // No file name is set, so both dialogs open without a name to show and the focus must still go
    // to the edit.
    Dlg.InitialDir = Temp.Path("");
    Open([](TPixDlgFileForm* Form) {
        EXPECT_EQ(GetFocus(), Form->FileNameEdit->Handle());
        Form->Buttons.Cancel->Click();
    });
    Save([](TPixDlgSaveForm* Form) {
        EXPECT_EQ(GetFocus(), Form->FileNameEdit->Handle());
        Form->Buttons.Cancel->Click();
    });
}

} // namespace
