/*
 * Drives a scanner session of the engine, from opening it to handing over its pages. Capability
 * negotiation stays open between operations: InitSession starts it, while SelectSource and Acquire
 * end it before their engine call and start it again afterwards. Since the component can be
 * destroyed during those calls, both check a shared flag before touching members. PageCallback
 * stores a handler's exception, and Acquire throws it again.
 */
#include "imaging/PixTwain.h"

#include "imaging/PixErr.h"

#include <algorithm>
#include <utility>

namespace {

// Copies Text zero-terminated into a field of Size bytes, cut to fit.
template <size_t Size>
void CopyText(char (&Field)[Size], const std::string& Text) {
    // One byte is kept for the terminator: a 4-byte field given "scanner" holds "sca" and a zero.
    const size_t N = std::min(Text.size(), Size - 1);
    std::copy_n(Text.data(), N, Field);
    Field[N] = '\0';
}

} // namespace

TPixTwain::TPixTwain(TComponent* AOwner) : TComponent(AOwner) {}

// The flag must drop before the session closes, because closing can make a running SelectSource or
// Acquire return, and they read it to learn that the component is gone.
TPixTwain::~TPixTwain() {
    *FAlive = false;
    CloseSession();
}

// Does nothing without an open session, so it can follow EndSession. Results are ignored, as the
// destructor must not raise.
void TPixTwain::CloseSession() {
    if (!FSessionOpen) return;
    Pix_TwainEndCapsNeg(FSession);
    Pix_TwainEndSession(&FSession);
    FSessionOpen = false;
}

int32_t TPixTwain::ReportError(const std::string& Operation, int32_t Code) {
    FLastError = Code;
    if (Code != PIX_SUCCESS && FEnableMethodErrors)
        throw EPixTwainError(PixErrorMessage(PixErrorFormat, Name(), Code, Operation));
    return Code;
}

void TPixTwain::ErrorText(std::string& Text) const {
    PixErrorText(FLastError, Text);
}

int32_t TPixTwain::InitSession(HWND Window) {
    // Refused before the old session is closed, so a bad window handle leaves that session
    // running.
    if (Window == 0) return ReportError("InitSession", PIX_ERROR_INV_PARAMETER);
    // A session already open ends first: its handle would be lost, and SANE kept open with it.
    CloseSession();
    TPixTwainStart Start;
    Start.uStructSize = PIX_TWAIN_START_SIZE;
    Start.hWnd = Window;
    CopyText(Start.Text1, FIdentity[0]);
    CopyText(Start.Text2, FIdentity[1]);
    CopyText(Start.Text3, FIdentity[2]);
    CopyText(Start.Text4, FIdentity[3]);
    const int32_t Result = Pix_TwainInitSession(&FSession, &Start);
    if (Result == PIX_SUCCESS) {
        FSessionOpen = true;
        Pix_TwainStartCapsNeg(FSession);
    }
    return ReportError("InitSession", Result);
}

int32_t TPixTwain::EndSession() {
    Pix_TwainEndCapsNeg(FSession);
    const int32_t Result = Pix_TwainEndSession(&FSession);
    // Lowered whatever the result and before ReportError can raise, so the destructor does not end
    // the session twice.
    FSessionOpen = false;
    return ReportError("EndSession", Result);
}

int32_t TPixTwain::SelectSource() {
    Pix_TwainEndCapsNeg(FSession);
    // The local copy of the pointer keeps the flag itself readable after the component is
    // destroyed.
    const auto Alive = FAlive;
    const int32_t Result = Pix_TwainSelectSource(FSession, nullptr);
    if (!*Alive) return Result;
    Pix_TwainStartCapsNeg(FSession);
    // A cancelled selection skips ReportError, so FLastError keeps its earlier value.
    if (Result != PIX_TWAIN_CANCELLED) ReportError("SelectSource", Result);
    return Result;
}

int32_t TPixTwain::Acquire(int32_t Flags) {
    Pix_TwainEndCapsNeg(FSession);
    const auto Alive = FAlive;
    const int32_t Result =
        Pix_TwainAcquire(FSession, nullptr, PIX_BITMAP_RECORD_SIZE, &TPixTwain::PageCallback, Flags, nullptr, this);
    if (!*Alive) return Result;
    Pix_TwainStartCapsNeg(FSession);
    // The exchange empties FPageError first, so a later Acquire does not throw the same exception
    // again.
    if (FPageError) std::rethrow_exception(std::exchange(FPageError, nullptr));
    return ReportError("Acquire", Result);
}

int32_t TPixTwain::PageCallback(Pix_HTWAIN, TBitmapHandleRecord* Bitmap, void* UserData) {
    auto* Self = static_cast<TPixTwain*>(UserData);
    int32_t Result = PIX_SUCCESS;
    // The page is freed whatever the handler does, even when it raises.
    struct TFree {
        TBitmapHandleRecord* Page;
        ~TFree() { if (Page) Pix_FreeBitmap(Page); }
    } Free{Bitmap};
    // With no handler to take it, the page is dropped and success is returned.
    if (!Self->EnableAcquirePageEvent || !Self->OnAcquirePageEvent) return Result;
    // No exception may cross the engine; the first one ends the acquisition.
    try {
        Result = Self->OnAcquirePageEvent(Bitmap);
    } catch (...) {
        Self->FPageError = std::current_exception();
        Result = PIX_FAILURE;
    }
    return Result;
}
