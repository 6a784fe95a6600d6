// TSLSRun1: what a run shows: a saved show's file, or the current folder of the main window (a
// folder without pictures is told and not run).
#include "collections/SLSRun.h"

#include "app/LumivexM.h"
#include "rtl/ExceptionText.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellData.h"
#include "shell/UNavShellLocator.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"

#include <exception>

namespace {

enum TShowKind { skOther, skPicture, skMedia };

// Whether Extension (upper case, with its dot) is "." + a row of Kinds' table from First to Last.
bool InBand(const TFileKinds& Kinds, const std::string& Extension, int First, int Last) {
    // Last is included. The second bound stops a band that would run past the table's end, and a
    // Last below First gives no match.
    for (int Row = First; Row <= Last && Row < ExtTableSize; ++Row)
        if (!Kinds.ExtTable[static_cast<size_t>(Row)].empty() && Extension == "." + Kinds.ExtTable[static_cast<size_t>(Row)])
            return true;
    return false;
}

// Pictures are tested first, so an extension listed in both bands counts as a picture.
TShowKind KindOf(const TFileKinds& Kinds, const std::string& Path) {
    const std::string Extension = UpperCase(ExtractFileExt(Path));
    // An empty extension or a lone dot names no kind.
    if (Extension.size() < 2) return skOther;
    if (InBand(Kinds, Extension, 0, Kinds.PictExtLast)) return skPicture;
    // MediaExtLast counts from the start of the media band, not of the table: a value of 4 covers
    // the five rows from MediaExtFirst to MediaExtFirst + 4.
    if (InBand(Kinds, Extension, MediaExtFirst, MediaExtFirst + Kinds.MediaExtLast)) return skMedia;
    return skOther;
}

// Told under the application's title: the show still runs.
void ShowRunNotice(const std::string& Text) { MessageBox(Text, "", MB_OK | MB_ICONINFORMATION); }

}  // namespace

// The whole show is replaced first and its settings after that, as the other order would lose the
// runner's defaults. Both counters go back to the first entry to match the emptied lists.
void TSLSRun1::InitVariables() {
    SlideShow = SlideShowFile();
    SlideShow.Settings = SlideShowSettings::RunnerDefaults();
    NextPicture = 0;
    NextMedia = 0;
}

bool TSLSRun1::OpenSLSFile() {
    OpenDialog1->SetTitle("Open Current Slide Show");
    OpenDialog1->SetFilter(SlideShowFileFilter);
    OpenDialog1->SetDefaultExt("SLS");
    OpenDialog1->SetInitialDir(JoinPath(Lumivex1 ? Lumivex1->UserFolder : std::string(), "SlideShow"));
    OpenDialog1->SetFileName("");
    // Cancelling returns before the reset below, so the show already held and its file name stay
    // as they were.
    if (!OpenDialog1->Execute()) return false;
    FileName = OpenDialog1->FileName();
    InitVariables();
    return GetSlideShowFile();
}

// A blank name fails silently and leaves StopRequested alone; a file that cannot be read raises it
// and tells the reason.
bool TSLSRun1::GetSlideShowFile() {
    if (Trim(FileName).empty()) return false;
    SlideShowLeftOut LeftOut;
    try {
        LeftOut = ReadSlideShowForRun(FileName, SlideShow);
    } catch (const std::exception& E) {
        // Raised before the message box opens, so that a handler running meanwhile already sees
        // it; MediaPlayer1EndOfStream then loads nothing more.
        StopRequested = true;
        MessageBox(std::string("A Error Running Slide Show - be sure Slide Show Saved. \nCaused by:") +
                       ExceptionText(E),
                   "Error! ", MB_OK);
        return false;
    }
    if (LeftOut.Any()) ShowRunNotice(SlideShowLeftOutNotice(LeftOut));
    return true;
}

// Appends to the show's lists in the order of the shell list without emptying them first, so files
// of an earlier run stay in front unless InitVariables was called.
bool TSLSRun1::RunSlideShowonFolder() {
    if (!Lumivex1 || !Lumivex1->NavShList1) return false;
    TNavShellList* List = Lumivex1->NavShList1;
    SlideShowLeftOut LeftOut;
    for (int I = 0; I < List->Items()->Count(); ++I) {
        TNavShListData* Data = nullptr;
        try {
            Data = List->GetItemShData(I);
        } catch (const std::exception&) {
            // An item whose data cannot be had is passed over, and the rest of the folder is still
            // gathered.
            continue;
        }
        // An item without data gets an empty path, which KindOf answers with skOther.
        const std::string Path = Data ? Data->GetPathName() : std::string();
        switch (KindOf(*Lumivex1, Path)) {
            case skPicture:
                // Once the slots are full, further files are only counted; the walk goes on so
                // that the notice has the full number.
                if (SlideShow.Pictures.size() < SlideShowPictureSlots) SlideShow.Pictures.push_back(Path);
                else ++LeftOut.Pictures;
                break;
            case skMedia:
                if (SlideShow.Media.size() < SlideShowMediaSlots) SlideShow.Media.push_back(Path);
                else ++LeftOut.Media;
                break;
            case skOther: break;
        }
    }
    if (LeftOut.Any()) ShowRunNotice(SlideShowLeftOutNotice(LeftOut));
    // Pictures alone decide: a folder holding only media has filled the media list but still
    // answers false.
    if (!SlideShow.Pictures.empty()) return true;
    ShowRunNotice("There are no pictures to show in the folder " + List->Folder()->GetPathName() + ".");
    return false;
}
