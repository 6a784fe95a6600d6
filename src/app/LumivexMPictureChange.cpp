// The one way a command changes the picture: the page is copied first and put back when the
// change fails halfway, so that a failure never leaves a half-changed picture; a change that ran
// through is committed as one undo step.
#include "app/KeptPage.h"
#include "app/LumivexM.h"

#include "imaging/PixMain.h"
#include "rtl/ExceptionText.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"
#include "ui/Screen.h"

#include <exception>
#include <string>

bool TLumivex1::RunOnPicture(const std::function<void()>& Change, std::string_view Prefix) {
    TKeptPage Kept(*Image1);
    try {
        Change();
    } catch (const std::exception& E) {
        const std::string Message = std::string(Prefix) + ExceptionText(E);
        try {
            Kept.PutBack(*Image1);
        } catch (const std::exception&) {
            // The message below still tells what went wrong first.
        }
        Image1->SetAutoRepaint(true);
        Screen->SetCursor(crDefault);
        Application->MessageBox(Message, "Error", MB_OK | MB_ICONERROR);
        return false;
    }
    Image1->SetAutoRepaint(true);
    return true;
}

void TLumivex1::CommitEdit() {
    PictureModified = true;
    SaveEditedImage();
    SetStatusBarImage();
}

void TLumivex1::CommitPictureChange(const std::function<void()>& Change) {
    if (RunOnPicture(Change)) CommitEdit();
}
