// Acquiring pictures from a scanner: choosing the scanner, and saving every page it delivers as a
// numbered JPEG in the user's Pictures folder, opened as the current picture when the option
// says so. The scanner is read on a worker thread while the window's event loop runs (the
// scanner source shows its progress with Cancel); the pages arrive here on the GUI thread.
#include "app/BusyCursor.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"

#include "imaging/PixErr.h"
#include "imaging/PixMain.h"
#include "imaging/PixTwain.h"
#include "platform/pix/PixBitmap.h"
#include "rtl/DateTime.h"
#include "rtl/ExceptionText.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"
#include "ui/Menus.h"
#include "ui/StdCtrlsComboBox.h"

#include <exception>

void TLumivex1::ConnectScanning() {
    MenuItem(this, "TwainSelectSource1")->OnClick = [this](TObject* Sender) { TwainSelectSource1Click(Sender); };
    MenuItem(this, "TwainAcquireFiles1")->OnClick = [this](TObject* Sender) { TwainAcquireFiles1Click(Sender); };
    PixTwain1->OnAcquirePageEvent = [this](TBitmapHandleRecord* Bitmap) { return PixTwain1AcquirePageEvent(Bitmap); };
}

std::string TLumivex1::TwainPageFile(int32_t Counter) const {
    // Digits only, whatever the system's date and time formats.
    const std::string Stamp = FormatDateTime("yyyymmddhhnnss", Now());
    return JoinPath(JoinPath(UserFolder, "Pictures"), "Twn" + Stamp + "." + IntToStr(Counter) + ".JPG");
}

void TLumivex1::ShowTwainError(const std::string& Text) {
    Application->MessageBox("An error occured in your application ...,\nError: " + Text, "Error", MB_OK);
}

std::string TLumivex1::TwainErrorText() const {
    std::string Text;
    PixTwain1->ErrorText(Text);
    return Text;
}

void TLumivex1::TwainSelectSource1Click(TObject*) {
    TBusyCursor Busy;
    try {
        const int32_t Result = PixTwain1->SelectSource();
        if (Result != PIX_SUCCESS && Result != PIX_TWAIN_CANCELLED) ShowTwainError(TwainErrorText());
    } catch (const std::exception&) {
        ShowTwainError(TwainErrorText());
    }
}

void TLumivex1::TwainAcquireFiles1Click(TObject*) {
    // The pages replace the picture shown: a modified one is offered for saving once, here.
    if (PictureModified && !AskSavePicture()) return;
    ForceDirectories(JoinPath(UserFolder, "Pictures"));
    TBusyCursor Busy;
    try {
        const int32_t Result = PixTwain1->Acquire(1);
        if (Result != PIX_SUCCESS && Result != PIX_TWAIN_CANCELLED) return ShowTwainError(TwainErrorText());
    } catch (const EPixTwainError&) {
        if (PixTwain1->LastError() != PIX_TWAIN_CANCELLED) return ShowTwainError(TwainErrorText());
    } catch (const std::exception& E) {
        // A page that could not be saved ends the acquisition.
        return ShowTwainError(ExceptionText(E));
    }
    ShowShellFolder(JoinPath(UserFolder, "Pictures"));
    CMBFILTER->SetItemIndex(0);
    CMBFILTERClick(CMBFILTER);
}

int32_t TLumivex1::PixTwain1AcquirePageEvent(TBitmapHandleRecord* Bitmap) {
    const std::string Path = TwainPageFile(TwainPageCounter);
    ++TwainPageCounter;
    SetPageCaption(TabSheet1, "Twain Acquired Image" + IntToStr(TwainPageCounter));
    Image1->SetBitmap(Bitmap);
    // The page shown is no other file's: until it is written it has no file of its own.
    SetPictureFile({}, {});
    if (FileExists(Path) &&
        Application->MessageBox("File - " + Path + " - Already Exists. Do you want to Replace", "Error",
                                MB_YESNO) != IDYES)
        return PIX_SUCCESS;
    // The image control writes beside the file and renames at the end, so a failed save leaves
    // an older file of the name as it was.
    std::string Reason;
    try {
        const int32_t Code = Image1->Save(Path, SetFileType("JPG"), 24, Globals().JpegQuality, 0);
        if (Code != PIX_SUCCESS) Reason = PixSaveFailureWords(Code);
    } catch (const EPixImageError&) {
        // In the program's words, not the engine's.
        Reason = PixSaveFailureWords(Image1->LastError());
    } catch (const std::exception& E) {
        // The rule for writing refuses a name in its own words ("<name> is a named pipe, not a file").
        Reason = ExceptionWords(E);
    }
    if (!Reason.empty()) throw Exception("The page could not be saved to " + Path + ": " + Reason + ".");
    ThumbsStale = true;
    if (Globals().OpenAcquiredPage) {
        CurrentFile = Path;
        OpenFile(Path);
    } else {
        SetPictureFile(Path, Path);
    }
    return PIX_SUCCESS;
}
