// Message boxes: the Windows-style MessageBox (flags choose buttons, icon and default button;
// the result is an ID* value) and MessageDlg/ShowMessage (the result is a modal result), shown
// with QMessageBox. One test hook answers every box instead of showing it.
#pragma once

#include "platform/win/WinTypes.h"
#include "ui/ModalResult.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// Buttons (the low four bits of the flags).
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
// Icons.
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
// Default button.
inline constexpr UINT MB_DEFBUTTON1 = 0x000;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
// Modality (all boxes are application-modal here).
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;

// Results of MessageBox.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : uint8_t { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };

// A set of message dialog buttons.
class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> Buttons) {
        for (TMsgDlgBtn B : Buttons) FBits |= static_cast<uint16_t>(1u << B);
    }
    constexpr bool Contains(TMsgDlgBtn B) const { return (FBits & (1u << B)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }

private:
    uint16_t FBits = 0;
};

inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// What a common dialog shows and what it answers (ui/CommonDialogs.h).
struct TCommonDialogData;

// One message box as the test hook sees it. Kind tells which call made it; Buttons holds the
// MB_ button code for MessageBox, and the results a MessageDlg button set can give are listed
// in Results (in both cases as the values the call would return).
// The common dialogs (open, save, colour, font, print, printer set-up, folder) go to the same
// hook: Kind names the dialog, Caption is its title, Results is {IDOK, IDCANCEL}, and Dialog
// points at the dialog's values, which the hook may change before it answers IDOK.
struct TMessageBoxRequest {
    enum TKind : uint8_t {
        MessageBoxCall, MessageDlgCall, ShowMessageCall,
        OpenDialogCall, SaveDialogCall, ColorDialogCall, FontDialogCall, PrintDialogCall,
        PrinterSetupDialogCall, FolderDialogCall,
    };
    TKind Kind = MessageBoxCall;
    std::string Text;
    std::string Caption;
    UINT Flags = 0;                  // MessageBox flags; for MessageDlg the equivalent icon bits
    TMsgDlgType DlgType = mtCustom;  // MessageDlg only
    std::vector<int> Results;        // the answers the box offers, in button order
    TCommonDialogData* Dialog = nullptr;  // common dialogs only
};

// When set, every message box is answered by the hook instead of being shown; the hook returns
// the value the call returns (an ID* value for MessageBox, a modal result for MessageDlg).
using TMessageBoxHook = std::function<int(const TMessageBoxRequest& Request)>;
void SetMessageBoxHook(TMessageBoxHook Hook);
// Hands Request to the hook when one is set: true, with the hook's answer in Result.
bool CallMessageBoxHook(const TMessageBoxRequest& Request, int& Result);

// Shows Text with Caption (the application title when empty); returns IDOK, IDCANCEL, IDYES...
int MessageBox(const std::string& Text, const std::string& Caption, UINT Flags);
// Shows Msg with the type's icon and caption ("Warning", "Error", "Information",
// "Confirm"; the application title for mtCustom); returns the modal result of the button.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx = 0);
// An information-less box with an OK button, captioned with the application title.
void ShowMessage(const std::string& Msg);
