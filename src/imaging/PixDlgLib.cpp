/*
 * Keeps two pieces of state for the whole program: whether the dialogs are initialised, and the
 * font for their windows. The two are independent: the font can be set before Pix_DlgInit and
 * outlasts Pix_DlgFree.
 */
#include "imaging/PixDlgLib.h"

#include "platform/pix/PixErrors.h"
#include "ui/Form.h"
#include "ui/GraphicsObjects.h"

#include <optional>
#include <string>

namespace PixDlgLibImpl {

struct TDialogFont {
    std::string Name;
    int32_t Height = 0;
};

bool Initialized = false;
std::optional<TDialogFont> Font;

}  // namespace PixDlgLibImpl

using namespace PixDlgLibImpl;

int32_t Pix_DlgInit(uint32_t /*Flags*/) {
    if (Initialized) return PIX_ERROR_DLG_ALREADY_INITIALIZED;
    Initialized = true;
    return PIX_SUCCESS;
}

int32_t Pix_DlgFree() {
    if (!Initialized) return PIX_ERROR_DLG_NOT_INITIALIZED;
    Initialized = false;
    return PIX_SUCCESS;
}

int32_t Pix_DlgSetFont(const TFont* Value) {
    // Name and height are copied, so the caller's font need not outlive the call. A font without a
    // name counts as none, like null.
    if (Value && !Value->Name().empty())
        Font = TDialogFont{Value->Name(), Value->Height()};
    else
        Font.reset();
    return PIX_SUCCESS;
}

bool PixDlgInitialized() { return Initialized; }

void PixDlgApplyFont(TForm* Form) {
    if (!Font) return;
    Form->Font()->SetName(Font->Name);
    // A height of 0 means none was given, and the form keeps its own.
    if (Font->Height) Form->Font()->SetHeight(Font->Height);
}
