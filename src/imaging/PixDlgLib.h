// What the imaging dialogs share for the whole program: they are initialised once before any is
// shown (Pix_DlgInit) and freed at the end (Pix_DlgFree), and every dialog window takes the
// font set with Pix_DlgSetFont. The outcome of a dialog is one of the codes below.
#pragma once

#include <cstdint>

class TFont;
class TForm;

inline constexpr int32_t PIX_DLG_OK = 100;      // left with OK
inline constexpr int32_t PIX_DLG_CANCEL = 101;  // left with Cancel, Escape or by closing the window
inline constexpr int32_t PIX_ERROR_DLG_ALREADY_INITIALIZED = -151;
inline constexpr int32_t PIX_ERROR_DLG_NOT_INITIALIZED = -152;

// -151 when the dialogs are initialised already.
int32_t Pix_DlgInit(uint32_t Flags);
// -152 when they are not initialised.
int32_t Pix_DlgFree();
// The font of the dialog windows from now on (null: the framework's default).
int32_t Pix_DlgSetFont(const TFont* Font);
bool PixDlgInitialized();
// Gives Form the dialogs' font.
void PixDlgApplyFont(TForm* Form);
