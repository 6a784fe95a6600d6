// Viewing a photo album as thumbnails: the album's pictures go through the thumbnail engine
// (reduced decoding on its workers) on the walk's thread, and each thumbnail reaches the
// ThumbNails page with the entry's name as its caption.
#include "app/LumivexM.h"

#include "app/ThumbWalk.h"
#include "collections/OrganizerFeature.h"
#include "collections/OrganizerTree.h"
#include "imaging/PixImgList.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "styled/StyPageControl.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/MessageDialogs.h"

using namespace OrganizerTree;

void TOrganizerFeature::ORViewBtnClick(TObject*) {
    TTreeNode* List = ListOf(Form.TreeView2->Selected());
    if (!List || Rec(List)->ORType != "A") {
        Tell("Please Select a Photo Album to View as ThumbNails.");
        return;
    }
    // The album's pictures in its order; the first entry without an extension ends the album.
    auto Files = std::make_shared<std::vector<std::string>>();
    auto Names = std::make_shared<std::vector<std::string>>();
    for (TTreeNode* Entry = List->getFirstChild(); Entry; Entry = Entry->getNextSibling()) {
        const TORRec& R = *Rec(Entry);
        const std::string Ext = UpperCase(ExtractFileExt(R.ORPath));
        if (Trim(Ext).empty()) break;
        Form.ClassifyFile(Ext);
        if (!Form.IsPicture) continue;
        Files->push_back(R.ORPath);
        Names->push_back(R.ORName);
    }
    // A rebuild under way gives way to the album.
    Form.ThumbWalk.reset();
    Form.ThumbsStale = false;
    Form.SetUpThumbNails();
    Form.PageControl1->SetActivePage(Form.TabSheet2);
    if (Files->empty()) {
        ThumbBrowsing = false;
        Form.ThumbsStale = true;
        return;
    }
    Form.SetThumbGlyph("Stop.Bmp");
    Form.ThumbWalk = std::make_unique<TThumbWalk>(Form.Thumb1, *Files, ThumbStopRequested);
    // Thumbnails come in the album's order; a file that cannot be read gives none, so each is
    // matched with the next entry of its path.
    auto Next = std::make_shared<size_t>(0);
    Form.ThumbWalk->OnThumb = [this, Files, Names, Next](const TThumbBitmap& Bitmap,
                                                         const std::string& FileName, int32_t Counter) {
        while (*Next < Files->size() && (*Files)[*Next] != FileName)
            ++*Next;
        if (*Next >= Files->size()) return;
        const int32_t Before = Form.ImagList1->Count();
        Form.AddItem(Bitmap.get(), FileName, Counter);
        if (Form.ImagList1->Count() > Before)
            Form.ImagList1->Item(Form.ImagList1->Count() - 1)->SetText((*Names)[*Next]);
        ++*Next;
    };
    Form.ThumbWalk->OnPatternDone = [this](int32_t) {
        Form.SetThumbGlyph("ThumbToggle.Bmp");
        ThumbBrowsing = false;
        Form.ThumbsStale = true;
    };
    Form.ThumbWalk->Start();
}
