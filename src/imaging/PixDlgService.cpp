/*
 * A component that puts initialising, freeing and the font of the dialogs behind one object and
 * turns their error codes into exceptions. InstanceExists, set while constructing and cleared by
 * the destructor, limits the program to one such object at a time.
 */
#include "imaging/PixDlgService.h"

#include "imaging/PixDlgLib.h"
#include "imaging/PixErr.h"
#include "rtl/Exceptions.h"
#include "ui/GraphicsObjects.h"

namespace PixDlgServiceImpl {
bool InstanceExists = false;

// Claims the one instance before anything of a second one is built.
TComponent* Claim(TComponent* Owner) {
    if (InstanceExists) throw EInvalidOperation("Two Contorl objects are not allowed ");
    InstanceExists = true;
    return Owner;
}
}  // namespace PixDlgServiceImpl

using namespace PixDlgServiceImpl;

// Claim runs while the base class's argument is evaluated, so a second instance throws before it
// is built. Its destructor then never runs and cannot clear the flag that belongs to the first.
TPixDlgService::TPixDlgService(TComponent* AOwner) : TComponent(Claim(AOwner)), FDialogsFont(std::make_unique<TFont>()) {}

TPixDlgService::~TPixDlgService() { InstanceExists = false; }

int32_t TPixDlgService::ReportError(const std::string& Operation, int32_t Code) {
    FLastError = Code;
    // Codes from 100 up are outcomes of a dialog, not failures. The code is stored before the
    // throw, so after a second InitDialogs LastError() is -151.
    if (Code < PIX_DLG_OK && Code != PIX_SUCCESS)
        throw EPixDlgServiceError(PixErrorMessage(PixErrorFormat, Name(), Code, Operation));
    return Code;
}

int32_t TPixDlgService::InitDialogs(int32_t Flags) {
    return ReportError("InitDialogs", Pix_DlgInit(static_cast<uint32_t>(Flags)));
}

int32_t TPixDlgService::FreeDialogs() { return ReportError("FreeDialogs", Pix_DlgFree()); }

void TPixDlgService::SetDialogsFont(TFont* Value) {
    FDialogsFont->Assign(Value);
    // Pix_DlgSetFont copies the name and height, so a later change made directly to DialogsFont()
    // reaches the dialogs only when this is called again.
    Pix_DlgSetFont(FDialogsFont.get());
}
