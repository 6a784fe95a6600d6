/*
 * Runs a parameter dialog from start to finish: starting values go from the component into form
 * rows, the form works on the attached image's page, and after OK the user's values go back and
 * may be applied to that page. The outcome travels as a result code from RunForm through
 * RunValuesDialog to ReportError, which stores it and turns failures into the component's own
 * exception. The attached image is watched for its removal, so the pointer to it is cleared when
 * the image goes.
 */
#include "imaging/PixDlgBase.h"

#include "imaging/PixDlgForm.h"
#include "imaging/PixDlgLib.h"
#include "imaging/PixErr.h"
#include "imaging/PixMain.h"
#include "ui/ModalResult.h"

#include <memory>

TPixDlgBase::TPixDlgBase(TComponent* AOwner) : TComponent(AOwner) {}

TPixDlgBase::~TPixDlgBase() = default;

void TPixDlgBase::SetPixImage(TPixImage* Value) {
    if (FPixImage == Value) return;
    if (FPixImage) RemoveFreeNotification(FPixImage);
    FPixImage = Value;
    if (FPixImage) FreeNotification(FPixImage);
}

void TPixDlgBase::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPixImage) FPixImage = nullptr;
}

std::string_view TPixDlgBase::ErrorFormat() const { return PixErrorFormat; }

int32_t TPixDlgBase::ReportError(const std::string& Operation, int32_t Code) {
    // Stored before any throw, so LastError holds the code even for a caller that catches the
    // exception. A cancel (101) passes quietly, while -152 raises.
    FLastError = Code;
    if (Code < PIX_DLG_OK && Code != PIX_SUCCESS && FEnableMethodErrors)
        ThrowError(PixErrorMessage(ErrorFormat(), Name(), Code, Operation));
    return Code;
}

std::function<void()> TPixDlgBase::HelpFor(uint32_t DialogID) {
    return [this, DialogID] {
        // The handler is read at the click, so one assigned after the form was made still fires.
        if (OnDlgHelp) OnDlgHelp(DialogID);
    };
}

int32_t TPixDlgBase::RunForm(TForm& Form) {
    if (!PixDlgInitialized()) return PIX_ERROR_DLG_NOT_INITIALIZED;
    FActiveForm = &Form;
    // Clears FActiveForm on every way out, an exception from ShowModal included, because the form
    // is freed soon after the run.
    struct TActive {
        TForm*& Form;
        ~TActive() { Form = nullptr; }
    } Active{FActiveForm};
    // ShowModal disables the other windows and gives the activation back afterwards.
    return Form.ShowModal() == mrOk ? PIX_DLG_OK : PIX_DLG_CANCEL;
}

TBitmapHandleRecord* TPixDlgBase::Page() const {
    if (!FPixImage) return nullptr;
    TBitmapHandleRecord* B = FPixImage->Bitmap();
    return B && PixBitmapAllocated(*B) ? B : nullptr;
}

void TPixDlgBase::SendPageChanged() const {
    if (FPixImage) FPixImage->Perform(WM_PIXBITMAPCHANGED);
}

int32_t TPixDlgBase::RunValuesDialog(const std::string& Operation, uint32_t DialogID, const std::string& Caption,
                                     const std::vector<TPixDlgField>& Fields, const TPixDlgProcess& Process,
                                     const std::function<void(TPixDlgForm& Form)>& Prepare) {
    std::vector<TPixDlgField> Rows = Fields;
    // The option goes last so that the positions by which Process reads the component's own values
    // stay the same.
    if (bool* Option = DlgOptionField()) Rows.push_back(CheckField("Option", *Option));
    auto Form = PixDlgMakeForm<TPixDlgForm>(Caption, FShowHelpButton);
    for (const TPixDlgField& F : Rows) Form->AddRow(F.Row, F.Get());
    Form->OnProcess = Process;
    Form->OnHelp = HelpFor(DialogID);
    if (Prepare) Prepare(*Form);
    Form->SetSource(Page());
    int32_t Code = RunForm(*Form);
    if (Code == PIX_DLG_OK) {
        // The values are taken back before the page is touched, so a failing page change does not
        // undo them.
        for (size_t I = 0; I < Rows.size(); ++I) Rows[I].Set(Form->Values()[I]);
        // Asked for again, because the image or its page may have changed while the dialog was
        // open.
        TBitmapHandleRecord* Target = Page();
        if (Process && (FDialogFlags & PIX_DLG_CHANGE_PAGE) && Target) {
            const int32_t Changed = FPixImage->RunPageWork(
                Target, [Process, Values = Form->Values()](TBitmapHandleRecord* Page) { return Process(Page, Values); });
            if (Changed == PIX_SUCCESS)
                SendPageChanged();
            else
                Code = Changed;
        }
    }
    return ReportError(Operation, Code);
}
