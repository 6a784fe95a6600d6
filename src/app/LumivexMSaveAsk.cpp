// The save question asked before a modified picture is left, and writing the picture back to its
// own file when the answer is Yes.
#include "app/Globals.h"
#include "app/LumivexM.h"

#include "imaging/PixMain.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

bool TLumivex1::AskSavePicture() {
    const int Answer =
        Application->MessageBox("Do You want to Save the Picture - " + PictureName + "?", "", MB_YESNOCANCEL);
    if (Answer == IDNO) {
        PictureModified = false;
        return true;
    }
    return Answer == IDYES && SaveModifiedPicture();
}

bool TLumivex1::WritePicture(const std::string& FileName, const std::string& FormatOf) {
    std::string Ext = ExtractFileExt(FormatOf);
    if (!Ext.empty()) Ext.erase(0, 1);
    const TBitmapHandleRecord* Page = Image1->Bitmap();
    return Image1->Save(FileName, SetFileType(UpperCase(Ext)), Page ? Page->BitsPerPixel : 0, Globals().JpegQuality,
                        0) == PIX_SUCCESS;
}

bool TLumivex1::SaveModifiedPicture() {
    if (Trim(PictureName).empty()) {
        Application->MessageBox("The picture has no file of its own yet; save it with \"Save File As\".", "",
                                MB_OK | MB_ICONWARNING);
        return false;
    }
    // The image control writes the whole file beside the old one before it replaces it, so a
    // failed save leaves the file as it was.
    std::string Reason;
    try {
        if (WritePicture(PictureName, PictureName)) {
            PictureModified = false;
            return true;
        }
        Reason = Image1->ErrorText();
    } catch (const std::exception& E) {
        Reason = E.what();
    }
    Application->MessageBox("The picture could not be saved to " + PictureName + ":\n" + Reason +
                                "\nIt stays open with its changes.",
                            "", MB_OK | MB_ICONERROR);
    return false;
}
