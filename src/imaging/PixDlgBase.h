// TPixDlgBase: what the five imaging dialog components share. A dialog works on the current page
// of an attached image control (SetPixImage; none is allowed), runs modally over the caller's
// windows, and answers a result code: 100 when the user chose OK, 101 when the user cancelled
// (neither is an error), or a failure. Every Show operation stores its code as LastError and
// raises the component's exception for codes below 100 other than 1 when EnableMethodErrors is
// on. With ShowHelpButton the dialog window has a Help button that fires OnDlgHelp with the
// dialog's id. Bit 0 of DialogFlags lets a dialog change the page itself and tell the image
// control so (WM_PIXBITMAPCHANGED).
#pragma once

#include "imaging/PixDlgFields.h"
#include "platform/pix/PixBitmap.h"
#include "ui/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TForm;
class TPixDlgForm;
class TPixImage;

using TDlgHelpEvent = std::function<void(uint32_t uDialogID)>;

// The dialog changes the page itself (else it only returns the values).
inline constexpr uint32_t PIX_DLG_CHANGE_PAGE = 0x0001;

class TPixDlgBase : public TComponent {
public:
    explicit TPixDlgBase(TComponent* AOwner);
    ~TPixDlgBase() override;

    int32_t LastError() const { return FLastError; }
    bool EnableMethodErrors() const { return FEnableMethodErrors; }
    void SetEnableMethodErrors(bool Value) { FEnableMethodErrors = Value; }
    TPixImage* PixImage() const { return FPixImage; }
    void SetPixImage(TPixImage* Value);
    bool ShowHelpButton() const { return FShowHelpButton; }
    void SetShowHelpButton(bool Value) { FShowHelpButton = Value; }
    uint32_t DialogFlags() const { return FDialogFlags; }
    void SetDialogFlags(uint32_t Value) { FDialogFlags = Value; }
    // The dialog window while a Show operation runs, else null.
    TForm* ActiveForm() const { return FActiveForm; }

    TDlgHelpEvent OnDlgHelp;

protected:
    // Stores Code as LastError and returns it; raises (ThrowError) for a failure below 100.
    int32_t ReportError(const std::string& Operation, int32_t Code);
    // The message format and the exception of the component's class.
    virtual std::string_view ErrorFormat() const;
    [[noreturn]] virtual void ThrowError(const std::string& Message) const = 0;

    // Runs Form modally over the application's windows: 100 for OK, 101 otherwise; -152 when the
    // dialogs are not initialised.
    int32_t RunForm(TForm& Form);
    // What the Help button of dialog DialogID does: fire OnDlgHelp.
    std::function<void()> HelpFor(uint32_t DialogID);
    // The component's dialog option, which each of its parameter dialogs offers after its own
    // values; none by default.
    virtual bool* DlgOptionField() { return nullptr; }
    // Runs a parameter dialog over the attached page and reports it as Operation: Fields (and the
    // dialog option) give the rows their starting values and take the user's values back after
    // OK. Process (when set) makes the preview and, with PIX_DLG_CHANGE_PAGE, changes the page
    // after OK; Prepare may set the window up further.
    int32_t RunValuesDialog(const std::string& Operation, uint32_t DialogID, const std::string& Caption,
                            const std::vector<TPixDlgField>& Fields, const TPixDlgProcess& Process,
                            const std::function<void(TPixDlgForm& Form)>& Prepare = {});
    // The attached image's current page, or null.
    TBitmapHandleRecord* Page() const;
    // Tells the attached image that its page changed.
    void SendPageChanged() const;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    int32_t FLastError = 1;

private:
    bool FEnableMethodErrors = true;
    TPixImage* FPixImage = nullptr;
    bool FShowHelpButton = false;
    uint32_t FDialogFlags = 0;
    TForm* FActiveForm = nullptr;
};
