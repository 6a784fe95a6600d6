// TPixTwain: the scanner source. It opens a session with the engine's scanner source, lets the
// user pick a scanner and acquires pages from it; each page reaches OnAcquirePageEvent on the
// main thread and is freed as soon as the handler returns (a handler that keeps a page copies
// it). A handler that raises ends the acquisition, and its exception reaches Acquire's caller.
// Destroying the component, or opening a session again, ends its session, cancelling a selection
// or acquisition that runs.
// Every operation reports a result code (1 success) through ReportError, which raises
// EPixTwainError when EnableMethodErrors is on; a cancelled source selection (-563) is never
// reported.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/scan/PixTwainLib.h"
#include "platform/win/WinTypes.h"
#include "ui/Component.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

using TAcquirePageEvent = std::function<int32_t(TBitmapHandleRecord* Bitmap)>;
using TEnumCapabilityEvent = std::function<int32_t(uint32_t uCap, void* pCapability)>;
using TSetPropertiesEvent = std::function<int32_t(uint32_t uCap, int32_t nStatus, void* pValue)>;
using TSaveCapabilityEvent = std::function<int32_t(void* pCapability)>;
using TFastConfigEvent = std::function<int32_t(void* pResConfig)>;
using TAcquireMultiEvent = std::function<void(int32_t nPage, const std::string& strFileName, bool bFinishScan)>;

class TPixTwain : public TComponent {
public:
    explicit TPixTwain(TComponent* AOwner);
    ~TPixTwain() override;
    const char* ClassName() const override { return "TPixTwain"; }

    int32_t InitSession(HWND Window);
    int32_t EndSession();
    // The engine's result (1, or -563 when the user cancelled, which is not reported).
    int32_t SelectSource();
    int32_t Acquire(int32_t Flags);
    void ErrorText(std::string& Text) const;

    int32_t LastError() const { return FLastError; }
    bool SessionOpen() const { return FSessionOpen; }
    bool EnableMethodErrors() const { return FEnableMethodErrors; }
    void SetEnableMethodErrors(bool Value) { FEnableMethodErrors = Value; }

    bool EnableAcquirePageEvent = true;
    bool EnableEnumCapabilityEvent = true;
    bool EnableSetPropertiesEvent = true;
    bool EnableSaveCapabilityEvent = true;
    bool EnableFastConfigEvent = true;
    bool EnableAcquireMultiEvent = true;
    TAcquirePageEvent OnAcquirePageEvent;
    TEnumCapabilityEvent OnEnumCapabilityEvent;
    TSetPropertiesEvent OnSetPropertiesEvent;
    TSaveCapabilityEvent OnSaveCapabilityEvent;
    TFastConfigEvent OnFastConfigEvent;
    TAcquireMultiEvent OnAcquireMultiEvent;

private:
    int32_t ReportError(const std::string& Operation, int32_t Code);
    // Ends an open session (negotiation first), unreported.
    void CloseSession();
    static int32_t PageCallback(Pix_HTWAIN Session, TBitmapHandleRecord* Bitmap, void* UserData);

    int32_t FLastError = PIX_SUCCESS;
    // The application-identity texts handed to the session (left empty).
    std::string FIdentity[4];
    bool FEnableMethodErrors = true;
    Pix_HTWAIN FSession = nullptr;
    // What the page handler raised; it travels on once the acquisition has ended.
    std::exception_ptr FPageError;
    // False once the component is gone: a selection or acquisition that outlives it (its
    // window closed meanwhile) touches nothing of it when it returns.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    bool FSessionOpen = false;
};
