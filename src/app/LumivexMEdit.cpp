// The Image menu's edit, effect and filter commands: the frame every command of the table runs
// in, the guard that puts the picture back when a command fails, and the menu entries and
// picture toolbar buttons that start them.
#include "app/LumivexMEdit.h"

#include "app/BusyCursor.h"
#include "app/LumivexMParts.h"
#include "app/PictureWork.h"
#include "imaging/PixDlgBase.h"
#include "imaging/PixDlgLib.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "rtl/SysUtils.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"

#include <exception>
#include <functional>
#include <string>

namespace {

// The picture toolbar's edit buttons and the menu entry whose command each shares.
const struct {
    TStyToolBarButton* TLumivex1::*Button;
    std::string_view Command;
} EditButtons[] = {
    {&TLumivex1::TBrightBtn, "Brightness1"}, {&TLumivex1::TContrastBtn, "Contrast1"},
    {&TLumivex1::TGammaBtn, "GammaCorrect1"}, {&TLumivex1::TInvertBtn, "InvertColor1"},
    {&TLumivex1::TFlipBtn, "FlipImage1"},    {&TLumivex1::TRotateBtn, "Rotate1"},
    {&TLumivex1::TResolutionBtn, "Resolution1"},
};

}  // namespace

void TLumivex1::ConnectEditCommands() {
    for (const TEditCommand& Command : EditCommands())
        MenuItem(this, Command.Name)->OnClick = [this, &Command](TObject*) { RunEditCommand(Command); };
    for (const auto& Button : EditButtons)
        for (const TEditCommand& Command : EditCommands())
            if (Command.Name == Button.Command)
                (this->*Button.Button)->OnClick = [this, &Command](TObject*) { RunEditCommand(Command); };
    MenuItem(this, "CropImage1")->OnClick = [this](TObject* Sender) { CropImage1Click(Sender); };
    MenuItem(this, "CountNumberofUniqueColors1")->OnClick = [this](TObject* Sender) {
        CountNumberofUniqueColors1Click(Sender);
    };
}

std::string EditWorkName(TLumivex1& Form, const TLumivex1::TEditCommand& Command) {
    return Command.WorkName ? std::string(Command.WorkName) : Trim(StripHotkey(MenuItem(&Form, Command.Name)->Caption()));
}

bool TLumivex1::PictureToEdit() {
    if (Image1->ImageAllocated()) return true;
    Application->MessageBox("There is no picture to change: open one first.", Application->Title(),
                            MB_OK | MB_ICONINFORMATION);
    return false;
}

void TLumivex1::RunEditCommand(const TEditCommand& Command) {
    if (!PictureToEdit()) return;
    const TBusyCursor Busy;
    // A large picture changes on a worker; a change the user cancels there raises (the engine's
    // abort) and ends as a cancelled dialog does, without a word.
    TPictureWorkScope Work({Image1, Image2}, EditWorkName(*this, Command));
    auto Changed = [&Work](const std::function<bool()>& Change) {
        try {
            return Change();
        } catch (const std::exception&) {
            if (!Work.Cancelled()) throw;
            return false;
        }
    };
    RunOnPicture([&] {
        TPixDlgBase* Dialog = EditDialog(*this, Command.Dialog);
        bool Confirmed = true;
        if (Image1->HasRgn()) {
            PrepareRgnProcessing();
            if (Dialog) {
                Dialog->SetDialogFlags(Command.DialogFlags);
                Dialog->SetPixImage(Image2);
                Confirmed = Command.Show(*this, true) == PIX_DLG_OK;
            }
            if (Confirmed) Confirmed = Changed([&] {
                Command.Apply(*this, *Image2);
                return true;
            });
            FinishRgnProcessing();
        } else if (Dialog) {
            Dialog->SetDialogFlags(Command.DialogFlags | PIX_DLG_CHANGE_PAGE);
            Dialog->SetPixImage(Image1);
            Confirmed = Changed([&] { return Command.Show(*this, false) == PIX_DLG_OK; });
        } else {
            Confirmed = Changed([&] {
                Command.Apply(*this, *Image1);
                return true;
            });
        }
        if (Confirmed) CommitEdit();
    }, Command.ErrorPrefix);
}
