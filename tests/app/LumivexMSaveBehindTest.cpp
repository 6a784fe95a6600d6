// A large picture is saved on a worker while the window goes on: it repaints, the progress window
// names the file after a second and offers no Cancel, and the picture is marked saved only once
// the file is written, also through Save As's dialog. A failed save keeps the picture modified
// and tells why; what the user agreed to replace reaches the worker's write.
#include "AppTestSupport.h"
#include "HeldWorker.h"
#include "PictureEditSupport.h"

#include "../support/PixPages.h"

#include "app/LumivexMParts.h"
#include "app/PictureSave.h"
#include "app/PictureWork.h"
#include "imaging/PixDlgFile.h"
#include "imaging/PixDlgSaveForm.h"
#include "imaging/PixDlgService.h"
#include "imaging/PixErr.h"
#include "platform/pix/PixFileFormats.h"
#include "platform/win/ManualTime.h"
#include "styled/StyPageControl.h"
#include "rtl/FileUtils.h"
#include "ui/Form.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"
#include "ui/Screen.h"
#include "ui/StdCtrlsLabel.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

namespace LumivexMSaveBehindTest {
namespace {

// Just large enough to be saved on a worker.
constexpr int32_t Side = 512;
static_assert(int64_t{Side} * Side >= PictureWorkMinPixels);

// The pattern picture Side x Side, modified, belonging to a file File in a scratch folder; every
// message box recorded.
struct TSaveFixture : TPictureEditFixture {
    QTemporaryDir Dir;
    std::vector<TMessageBoxRequest> Boxes;

    TSaveFixture() : TPictureEditFixture(Side, Side) {
        Form->TempFolder = Path("");
        Form->UndoBaseName = "Pic.bmp";
        Form->UndoCount = 3;
        // The picture on screen, as an opened one is.
        Form->PageControl1->SetActivePage(Form->TabSheet1);
        Image().SetVisible(true);
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return IDOK;
        });
        Form->PictureModified = true;
    }
    ~TSaveFixture() { SetMessageBoxHook(nullptr); }
    std::string Path(const std::string& Name) const { return Dir.filePath(QString::fromStdString(Name)).toStdString(); }
    void Belongs(const std::string& File) { Form->SetPictureFile(File, File); }
};

TForm* SaveWindow() {
    for (int I = 0; I < Screen->FormCount(); ++I)
        if (auto* F = dynamic_cast<TForm*>(Screen->Forms(I)); F && F->Name() == "PictureSaveProgress") return F;
    return nullptr;
}

}  // namespace

// While the worker writes, the picture repaints; after a second of the program's clock the
// progress window names the file, without Cancel. The file is written whole and the picture is
// saved at its last undo step only then.
TEST(SaveBehind, ASaveRunsOnAWorkerWhileTheWindowGoesOn) {
    TSaveFixture T;
    const std::string File = T.Path("big.bmp");
    T.Belongs(File);
    TManualTime Time;
    TPaintCount Paints(T.Image());
    bool WrittenEarly = true, SavedEarly = true, WindowShown = false;
    std::string Text;
    THeldWorker Held;
    const auto Painted = [&] {
        Time.Advance(PictureSaveShowAfterMs);
        QTimer::singleShot(0, [&] {
            const TForm* Window = SaveWindow();
            WindowShown = Window && Window->Visible() && !Window->FindComponent("CancelBtn");
            if (Window) Text = static_cast<TLabel*>(Window->FindComponent("ProgressLabel"))->Caption();
            Held.Release();
        });
    };
    Held.Step = [&] {
        WrittenEarly = FileExists(File);
        SavedEarly = !T.Form->PictureModified;
        T.Image().Invalidate();
        AfterPaint(Paints, Painted);
    };
    EXPECT_TRUE(T.Form->SaveModifiedPicture());
    EXPECT_TRUE(Held.OffGuiThread);
    EXPECT_GT(Paints.Count, 0);
    EXPECT_FALSE(WrittenEarly);
    EXPECT_FALSE(SavedEarly);
    EXPECT_TRUE(WindowShown);
    EXPECT_EQ(Text, "Saving " + File);
    EXPECT_EQ(SaveWindow(), nullptr);
    TPixImage Saved(nullptr);
    ASSERT_EQ(Saved.Load(File, 0, 1, 1), PIX_SUCCESS);
    EXPECT_TRUE(SamePixels(*Saved.Bitmap(), *T.Image().Bitmap()));
    EXPECT_FALSE(T.Form->PictureModified);
    EXPECT_EQ(T.Form->FileUndoStep, 3);
    EXPECT_TRUE(T.Boxes.empty());
}

// A save that fails on the worker (no format is known by the file's extension) writes nothing,
// tells why, and the picture stays modified.
TEST(SaveBehind, AFailedSaveKeepsThePictureModifiedAndTellsWhy) {
    TSaveFixture T;
    const std::string File = T.Path("big.unknown");
    T.Belongs(File);
    THeldWorker Held;
    Held.Release();
    EXPECT_FALSE(T.Form->SaveModifiedPicture());
    EXPECT_TRUE(Held.OffGuiThread);
    EXPECT_FALSE(FileExists(File));
    EXPECT_TRUE(T.Form->PictureModified);
    EXPECT_EQ(T.Form->FileUndoStep, 0);
    ASSERT_EQ(T.Boxes.size(), 1u);
    EXPECT_EQ(T.Boxes[0].Text, "The picture could not be saved to " + File + ": " +
                                   PixSaveFailureWords(PIX_ERROR_BITPERPIXEL) + ".\nIt stays open with its changes.");
}

// The worker writes only while the name leads to the file the user agreed to replace: a file put
// in its place meanwhile is kept.
TEST(SaveBehind, TheWorkerWritesOnlyTheFileTheUserAgreedToReplace) {
    for (const bool Replaced : {false, true}) {
        SCOPED_TRACE(Replaced ? "replaced meanwhile" : "as asked");
        TSaveFixture T;
        const std::string File = T.Path("asked.bmp");
        WriteBytes(File, "asked");
        const TWriteIdentity Asked = TWriteTarget(File).End().Identity();
        THeldWorker Held;
        Held.Step = [&] {
            if (Replaced) {
                WriteBytes(T.Path("other"), "other");
                std::rename(T.Path("other").c_str(), File.c_str());
            }
            Held.Release();
        };
        std::string Reason;
        const int32_t Code = WritePageSave(File, T.Image().PageSave(FILE_BMP, 24, 0, 0), Asked, Reason);
        EXPECT_TRUE(Held.OffGuiThread);
        if (Replaced) {
            EXPECT_NE(Code, PIX_SUCCESS);
            EXPECT_EQ(Reason, File + " changed after you were asked. Nothing was written there");
            EXPECT_EQ(ReadBytes(File), "other");
        } else {
            EXPECT_EQ(Code, PIX_SUCCESS) << Reason;
            EXPECT_EQ(ReadBytes(File).substr(0, 2), "BM");
        }
    }
}

// Save As through its dialog, as the user clicks it, writes a large picture on a worker too, in
// the format chosen there; the picture is the saved file afterwards.
TEST(SaveBehind, SaveAsThroughItsDialogWritesOnAWorker) {
    TSaveFixture T;
    T.Form->PixDlgService1->InitDialogs(1);
    const std::string File = T.Path("chosen.png");
    QTimer Answerer;
    Answerer.setSingleShot(true);
    QObject::connect(&Answerer, &QTimer::timeout, [&] {
        auto* Dialog = dynamic_cast<TPixDlgSaveForm*>(T.Form->PixDialog1->ActiveForm());
        if (!Dialog) return;
        Dialog->SetFormat(FILE_PNG, 24);
        Dialog->SetFileName(File);
        Dialog->Buttons.Ok->Click();
    });
    THeldWorker Held;
    Held.Release();
    Answerer.start(0);
    MenuItem(T.Form.get(), "SaveFileAs1")->Click();
    EXPECT_EQ(Held.Starts, 1);
    EXPECT_TRUE(Held.OffGuiThread);
    EXPECT_EQ(ReadBytes(File).substr(0, 4), "\x89PNG");
    TPixImage Saved(nullptr);
    ASSERT_EQ(Saved.Load(File, 0, 1, 1), PIX_SUCCESS);
    EXPECT_TRUE(SamePixels(*Saved.Bitmap(), *T.Image().Bitmap()));
    EXPECT_FALSE(T.Form->PictureModified);
    EXPECT_EQ(T.Form->PictureFile, File);
    EXPECT_TRUE(T.Boxes.empty());
    T.Form->PixDlgService1->FreeDialogs();
}

}  // namespace LumivexMSaveBehindTest
