// The ThumbNails page: a rebuild walks the shell list's folder with every pattern of the chosen
// filter on its own thread and adds the thumbnails to ImagList1 as they come.
#include "app/LumivexM.h"

#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "app/ThumbWalk.h"
#include "imaging/PixImgList.h"
#include "imaging/PixMain.h"
#include "imaging/PixThumb.h"
#include "platform/pix/PixBitmap.h"
#include "platform/win/Input.h"
#include "rtl/SysUtils.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellLocator.h"
#include "styled/StyPageControl.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/GraphicsBitmap.h"
#include "ui/StdCtrls.h"

bool ThumbBrowsing = false;
std::atomic<bool> ThumbStopRequested = false;

namespace {

// What each thumbnail item carries.
struct TThumbItemData {
    std::string Path;
    int32_t PageCounter = 1;
};
}  // namespace

void TLumivex1::SetThumbGlyph(const char* File) { ThumbBtn->SetGlyph(LoadBmpsFile(File).get()); }

void TLumivex1::ClearThumbItems() {
    for (int32_t I = 0; I < ImagList1->Count(); ++I) delete static_cast<TThumbItemData*>(ImagList1->Item(I)->Data());
    ImagList1->Clear();
}

void TLumivex1::ThumbBtn2Click(TObject*) {
    if (ThumbBrowsing) {
        ThumbStopRequested = true;
        return;
    }
    PageControl1->SetActivePage(TabSheet2);
    ProcessThumbs();
}

void TLumivex1::TabSheet2Show(TObject*) {
    // The page's keys (PageDown and the others that scroll, Escape) go to the thumbnails.
    if (ImagList1->CanFocus()) ImagList1->SetFocus();
    if (!StartingUp && ThumbsStale) ProcessThumbs();
}

void TLumivex1::ThumbsFollowListFolder() {
    if (PageControl1->ActivePage() != TabSheet2) return;
    if (ThumbBrowsing) {
        // Its thumbnails still on their way are dropped with it.
        ThumbWalk.reset();
        ThumbBrowsing = false;
    }
    ThumbsStale = true;
    ProcessThumbs();
}

void TLumivex1::SetUpThumbNails() {
    ClearThumbItems();
    ImagList1->Show();
    ThumbStopRequested = false;
    ThumbBrowsing = true;
    Thumb1->EnableMethodErrors = true;
    Thumb1->StopOnError = false;
    Thumb1->ThumbnailWidth = 150;
    Thumb1->ThumbnailHeight = 150;
    Thumb1->ThumbnailBitsPerPixel = Globals().ThumbBits;
    Thumb1->MaintainAspect = true;
    Thumb1->ForceSize = true;
    Thumb1->ThumbnailBackgroundColor = 0x808080;
    Thumb1->LoadStamp = true;
    Thumb1->Resample = true;
    Thumb1->IncludeSubDirectories = false;
    Thumb1->ExpandMultipage = false;
    Thumb1->MaxSizeDisk = 0;
}

void TLumivex1::ProcessThumbs() {
    // A rebuild in progress is never entered again: it finishes (or is stopped) on its own.
    if (ThumbBrowsing) return;
    if (ThumbsStale) {
        ThumbWalk.reset();
        SetThumbGlyph("Stop.Bmp");
        SetUpThumbNails();
        const int32_t N = CMBFILTER->ItemIndex() < 0 ? 0 : CMBFILTER->ItemIndex();
        const std::string Folder = NavShList1->Folder()->GetPathName();
        SetPageCaption(TabSheet2, "Browsing: " + Folder);
        Show();
        // Changes made while the walk runs leave the page stale for the next showing.
        ThumbsStale = false;
        std::vector<std::string> Patterns = SplitTrimmed(TFileKinds::FilterPattern(N), ';');
        const size_t PatternCount = Patterns.size();
        ThumbWalk = std::make_unique<TThumbWalk>(Thumb1, Folder, std::move(Patterns), ThumbStopRequested);
        ThumbWalk->OnThumb = [this](const TThumbBitmap& Bitmap, const std::string& FileName, int32_t Counter) {
            AddItem(Bitmap.get(), FileName, Counter);
        };
        auto Remaining = std::make_shared<size_t>(PatternCount);
        ThumbWalk->OnPatternDone = [this, Remaining](int32_t) {
            SetThumbGlyph("ThumbToggle.Bmp");
            if (--*Remaining == 0) ThumbBrowsing = false;
        };
        if (PatternCount == 0) {
            ThumbBrowsing = false;
            return;
        }
        ThumbWalk->Start();
        return;
    }
    if (!ImagList1->Visible()) {
        ImagList1->Show();
        Image1->Hide();
        Image2->Hide();
        NavShList1->Show();
        SetThumbGlyph("ThumbToggle.Bmp");
        PageControl1->SetActivePage(TabSheet2);
    } else if (ImagList1->Count() == 0) {
        ImagList1->Hide();
        Image1->Show();
        Image2->Hide();
        NavShList1->Show();
        SetThumbGlyph("Pilicul.Bmp");
        PageControl1->SetActivePage(TabSheet1);
    }
}

void TLumivex1::AddItem(const TBitmapHandleRecord* Bitmap, const std::string& FileName, int32_t Counter) {
    auto Data = std::make_unique<TThumbItemData>(TThumbItemData{FileName, Counter});
    const size_t Slash = FileName.find_last_of('/');
    std::string Caption = Slash == std::string::npos ? FileName : FileName.substr(Slash + 1);
    // A file that could not be read shows as a thumbnail of the thumbnails' background colour,
    // its caption saying so; a click on it opens it, and the open says why it fails.
    TBitmapHandleRecord Blank{};
    if (!Bitmap) {
        const int32_t W = Thumb1->ThumbnailWidth, H = Thumb1->ThumbnailHeight;
        if (Pix_CreateBitmap(&Blank, PIX_BITMAP_RECORD_SIZE, 1, W, H, 24, ORDER_BGR, nullptr, TOP_LEFT, nullptr, 0) !=
            PIX_SUCCESS)
            return;
        const uint32_t Back = Thumb1->ThumbnailBackgroundColor;  // 0x00BBGGRR
        for (int32_t Y = 0; Y < H; ++Y) {
            uint8_t* Row = PixBitmapRow(Blank, Y);
            for (int32_t X = 0; X < W; ++X) {
                Row[X * 3] = static_cast<uint8_t>(Back >> 16);
                Row[X * 3 + 1] = static_cast<uint8_t>(Back >> 8);
                Row[X * 3 + 2] = static_cast<uint8_t>(Back);
            }
        }
        Caption += " (cannot be read)";
        Bitmap = &Blank;
    }
    const bool Inserted = ImagList1->Insert(Bitmap, Caption, Data.get()) == 1;
    if (Bitmap == &Blank) Pix_FreeBitmap(&Blank);
    if (!Inserted) return;
    Data.release();
    ImagList1->IndexMessage(ImagList1->Count() - 1);
}

void TLumivex1::ImagList1ItemSelected(TObject*, int32_t Index) {
    if (auto* Data = static_cast<TThumbItemData*>(ImagList1->Item(Index)->Data())) {
        CurrentFile = Data->Path;
        return;
    }
    ImagList1->SetFocus();
}

void TLumivex1::ImagList1Click(TObject*) { OpenFile(CurrentFile); }

void TLumivex1::ImagList1KeyDown(TObject*, WORD& Key, TShiftState) {
    if (Key == VK_ESCAPE) ThumbStopRequested = true;
}
