// The save question asked before a modified picture is left, and writing the picture back to its
// own file (or, for a picture not on disk yet, through Save As) when the answer is Yes.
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
    // A picture that is not on disk yet (a new image, a picture whose name was given up) is
    // named in Save As, its own name proposed.
    if (Trim(PictureName).empty() || (!FileExists(PictureName) && DirectoryExists(ExtractFileDir(PictureName))))
        return SavePictureAs();
    return SavePictureTo(PictureName, [this] { return WritePicture(PictureName, PictureName); });
}

bool TLumivex1::SavePictureTo(const std::string& FileName, const std::function<bool()>& Write) {
    // The image control writes the whole file beside the old one before it replaces it, so a
    // failed save leaves the file as it was.
    std::string Reason;
    try {
        if (Write()) {
            PictureModified = false;
            return true;
        }
        Reason = Image1->ErrorText();
    } catch (const std::exception& E) {
        Reason = E.what();
    }
    Application->MessageBox("The picture could not be saved to " + FileName + ":\n" + Reason +
                                "\nIt stays open with its changes.",
                            "", MB_OK | MB_ICONERROR);
    return false;
}
