/*
 * Runs scanner sessions: listing and reading happen on a worker thread, while dialogs and the page
 * callback stay on the caller's. Because events are handled meanwhile, a session can be ended from
 * inside its own running call. Busy, Ending and Cancel deal with that: EndSession then only marks
 * the session, and the TBusy object of the running call frees it on the way out. Each successful
 * ScanLibraryStart is matched by one ScanLibraryEnd.
 */
#include "platform/scan/PixTwainLib.h"

#include "platform/scan/ScanChooser.h"
#include "platform/scan/ScanDevice.h"
#include "platform/scan/ScanWorker.h"
#include "platform/win/Window.h"

#include <QProgressDialog>

#include <atomic>
#include <new>
#include <string>
#include <utility>
#include <vector>

struct TPixTwainSession {
    HWND Window = 0;
    std::string Device;     // the chosen device's name; empty for the first one
    bool CapsNeg = false;
    bool Busy = false;      // a worker runs for the session
    bool Ending = false;    // ended while busy: freed when the work is done
    // Atomic because the GUI thread sets it while the worker reads it.
    std::atomic<bool> Cancel{false};
};

namespace {

constexpr int32_t TwainNotInitialized = -562;
constexpr int32_t TwainBadState = -569;
constexpr int32_t TwainNoSource = -82;

// The devices, listed on a worker thread.
int32_t ListDevices(std::vector<TScanDeviceInfo>& Devices) {
    int32_t Result = PIX_SUCCESS;
    TScanWorker([&](TScanWorker&) { Result = ScanListDevices(Devices); }).Run();
    // An empty list counts as an error, so after PIX_SUCCESS callers may take the first device.
    if (Result == PIX_SUCCESS && Devices.empty()) Result = TwainNoSource;
    return Result;
}

// Marks the session busy for the life of the object; a session ended meanwhile goes with it.
struct TBusy {
    explicit TBusy(TPixTwainSession& S) : Session(S) {
        Session.Busy = true;
        // Clears a cancel left over from an earlier acquisition.
        Session.Cancel = false;
    }
    ~TBusy() {
        Session.Busy = false;
        // Once this has deleted the session nothing may touch it, so a TBusy must be declared
        // before the locals that refer to the session and thereby go after them.
        if (!Session.Ending) return;
        delete &Session;
        ScanLibraryEnd();
    }
    TPixTwainSession& Session;
};

} // namespace

int32_t Pix_TwainInitSession(Pix_HTWAIN* Session, const TPixTwainStart* Start) {
    if (!Session || !Start || Start->uStructSize != PIX_TWAIN_START_SIZE) return PIX_ERROR_INV_PARAMETER;
    // Started before the session is made, so a failure leaves nothing to free and *Session
    // unchanged.
    const int32_t Result = ScanLibraryStart();
    if (Result != PIX_SUCCESS) return Result;
    *Session = new TPixTwainSession;
    (*Session)->Window = Start->hWnd;
    return PIX_SUCCESS;
}

int32_t Pix_TwainEndSession(Pix_HTWAIN* Session) {
    if (!Session || !*Session) return TwainNotInitialized;
    // The caller's handle is null from here on, so ending it a second time gives
    // TwainNotInitialized.
    Pix_HTWAIN S = std::exchange(*Session, nullptr);
    if (S->Busy) {
        // The running work is cancelled and frees the session when it returns.
        S->Ending = true;
        S->Cancel = true;
        return PIX_SUCCESS;
    }
    delete S;
    ScanLibraryEnd();
    return PIX_SUCCESS;
}

int32_t Pix_TwainStartCapsNeg(Pix_HTWAIN Session) {
    if (!Session) return TwainNotInitialized;
    Session->CapsNeg = true;
    return PIX_SUCCESS;
}

int32_t Pix_TwainEndCapsNeg(Pix_HTWAIN Session) {
    if (!Session) return TwainNotInitialized;
    Session->CapsNeg = false;
    return PIX_SUCCESS;
}

int32_t Pix_TwainSelectSource(Pix_HTWAIN Session, const void*) {
    if (!Session) return TwainNotInitialized;
    if (Session->Busy) return TwainBadState;
    TBusy Busy(*Session);
    std::vector<TScanDeviceInfo> Devices;
    const int32_t Result = ListDevices(Devices);
    // Checked ahead of Result: a session ended during the listing must not go on to open a dialog.
    if (Session->Ending) return PIX_TWAIN_CANCELLED;
    if (Result != PIX_SUCCESS) return Result;
    return ScanChooseDevice(GetWindowWidget(Session->Window), Devices, Session->Device);
}

int32_t Pix_TwainAcquire(Pix_HTWAIN Session, TBitmapHandleRecord*, uint32_t StructSize,
                         TPixTwainPageCallback Callback, int32_t, const char*, void* UserData) {
    if (!Session) return TwainNotInitialized;
    if (StructSize != PIX_BITMAP_RECORD_SIZE) return PIX_ERROR_INV_PARAMETER;
    if (Session->Busy) return TwainBadState;
    TBusy Busy(*Session);
    // A copy: falling back to the first device does not make it the session's chosen one.
    std::string Device = Session->Device;
    if (Device.empty()) {
        std::vector<TScanDeviceInfo> Devices;
        const int32_t Listed = ListDevices(Devices);
        if (Session->Ending) return PIX_TWAIN_CANCELLED;
        if (Listed != PIX_SUCCESS) return Listed;
        Device = Devices.front().Name;
    }

    std::atomic<bool>& Cancel = Session->Cancel;
    // Kept apart from Cancel: a callback that wants no more pages ends the scan with success, a
    // cancel with PIX_TWAIN_CANCELLED.
    std::atomic<bool> Stop{false};
    // Minimum and maximum both 0 give a busy bar, as the number of pages is not known.
    QProgressDialog Progress(QStringLiteral("Scanning..."), QStringLiteral("Cancel"), 0, 0,
                             GetWindowWidget(Session->Window));
    Progress.setObjectName(PixTwainProgressName);
    Progress.setWindowModality(Qt::WindowModal);
    Progress.setMinimumDuration(0);
    QObject::connect(&Progress, &QProgressDialog::canceled, [&Cancel] { Cancel = true; });
    Progress.show();

    // Runs on the GUI thread: a page goes to the callback unless the user cancelled or the
    // callback asked for no more.
    auto Deliver = [&](TBitmapHandleRecord Page) {
        // The worker may have read a further page before it sees Stop or Cancel; that page has no
        // taker and is freed here.
        if (Cancel.load() || Stop.load() || !Callback) {
            Pix_FreeBitmap(&Page);
            return;
        }
        if (Callback(Session, &Page, UserData) != PIX_SUCCESS) Stop = true;
    };
    int32_t Result = PIX_SUCCESS;
    TScanWorker([&](TScanWorker& Worker) {
        TScanDevice Scanner;
        Result = Scanner.Open(Device);
        if (Result != PIX_SUCCESS) return;
        const bool Feeder = Scanner.IsFeeder();
        for (int Pages = 0; !Stop.load(); ++Pages) {
            TBitmapHandleRecord Page;
            bool Empty = false;
            try {
                Result = Scanner.ReadPage(Page, Cancel, Empty);
            } catch (const std::bad_alloc&) {
                Result = PIX_ERROR_NO_MEMORY;
            }
            if (Result != PIX_SUCCESS) {
                // A feeder running empty is its normal end once a page was read: after three pages
                // the fourth read turns into success, while an empty first read stays an error.
                if (Empty && Pages > 0) Result = PIX_SUCCESS;
                return;
            }
            // Page is captured by value, since the worker's own variable ends with this round of
            // the loop.
            Worker.Post([&Deliver, Page] { Deliver(Page); });
            if (!Feeder) return;
        }
    }).Run();
    Progress.reset();
    // Cancel lives in the session, but the result is worked out before Busy is destroyed and
    // perhaps frees it. A cancel outranks whatever the scanner reported.
    return Cancel.load() ? PIX_TWAIN_CANCELLED : Result;
}
