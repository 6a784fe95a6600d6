// TPixImage: the keyboard, the mouse wheel, files dropped on the control, the imaging dialogs'
// bitmap-changed message and the window's activation and end.
#include "imaging/PixDropSite.h"
#include "imaging/PixMain.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "ui/DragDrop.h"
#include "ui/Events.h"

namespace PixMainInputImpl {

// The scroll message and code a key asks for (Msg 0: none).
struct TKeyScroll {
    UINT Key, Msg;
    WORD Code;
};
// InputMessage compares a pressed key with each row and sends the row's scroll message to the
// control's own window, so keys and scroll bars share one path.
constexpr TKeyScroll KeyScrolls[] = {
    {VK_PRIOR, WM_VSCROLL, SB_PAGEUP}, {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN}, {VK_UP, WM_VSCROLL, SB_LINEUP},
    {VK_DOWN, WM_VSCROLL, SB_LINEDOWN}, {VK_LEFT, WM_HSCROLL, SB_LINELEFT}, {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT},
};

// Frees the dropped-file list however the drop ends.
class TDropFinish {
public:
    explicit TDropFinish(HDROP Drop) : FDrop(Drop) {}
    ~TDropFinish() { DragFinish(FDrop); }
    TDropFinish(const TDropFinish&) = delete;
    TDropFinish& operator=(const TDropFinish&) = delete;

private:
    HDROP FDrop;
};

// The first dropped file's full path (empty when none came).
std::string FirstDroppedFile(HDROP Drop) {
    // Without a buffer the call returns the length without the closing null, hence the extra
    // character below; the final resize drops it again.
    const UINT Length = DragQueryFile(Drop, 0, nullptr, 0);
    if (Length == 0) return {};
    std::string Name(Length + 1, '\0');
    Name.resize(DragQueryFile(Drop, 0, Name.data(), Length + 1));
    return Name;
}

}  // namespace PixMainInputImpl

using namespace PixMainInputImpl;

// Accepting files is a property of the window handle, so it has to be set again for each window
// that is created.
void TPixImage::CreateWnd() {
    TCustomControl::CreateWnd();
    if (FDropFilesAllowed) DragAcceptFiles(Handle(), true);
    FDropSite->WindowCreated();
    RelaunchMagGlassOnNewWindow();
}

void TPixImage::KeyDown(WORD&, TShiftState) {}

void TPixImage::KeyUp(WORD&, TShiftState) {}

// Only a focused control with a handler assigned raises the event. The shift state comes from the
// message's key data.
void TPixImage::FireKeyEvent(const TKeyEvent& Event, const TMessage& Message) {
    if (!Focused() || !Event) return;
    WORD Key = static_cast<WORD>(Message.WParam);
    Event(this, Key, KeyDataToShiftState(Message.LParam));
}

// A change is refused during animation playback or processing, with only FLastError telling so.
void TPixImage::BitmapChangedMessage() {
    if (FAnimationPlaying) {
        FLastError = PIX_ERROR_FEATURE_NOT_SUPPORTED;
        return;
    }
    if (FProcessing) {
        FLastError = PIX_FAILURE;
        return;
    }
    // The page list has its own entry for the current page, so the changed record is written back
    // before anything is refreshed from it.
    if (FImageAllocated && FPageList) Pix_SetBitmapListItem(FPageList, FPageIndex, &FBitmap);
    BitmapChanged();
    // An automatic floater and its region are dropped after the change; a public floater stays and
    // gets its objects rebuilt.
    if (FAutoFloater) {
        if (FEnableFloater) FreeFloaterBitmaps();
        FreeRgn();
    } else if (PixBitmapAllocated(FFloaterBitmap)) {
        BuildFloaterObjects();
    }
    BitmapChanged();
    MarkFieldModified();
}

// Returns true for a message that is finished here and false for one that still needs the usual
// handling.
bool TPixImage::InputMessage(TMessage& Message) {
    switch (Message.Msg) {
        case WM_KEYDOWN:
            TCustomControl::Dispatch(Message);
            if (FEnableKeyboard)
                for (const TKeyScroll& S : KeyScrolls)
                    if (S.Key == Message.WParam) SendMessage(Handle(), S.Msg, S.Code, 0);
            FireKeyEvent(OnKeyDown, Message);
            return true;
        case WM_KEYUP:
            TCustomControl::Dispatch(Message);
            FireKeyEvent(OnKeyUp, Message);
            return true;
        case WM_GETDLGCODE:
            if (!FEnableKeyboard) return false;
            // Without this answer a dialog would use the arrow keys to move the focus, and they
            // would not reach the scroll table.
            Message.Result = DLGC_WANTARROWS;
            return true;
        case WM_MOUSEWHEEL: {
            TCustomControl::Dispatch(Message);
            const WPARAM Keys = LOWORD(Message.WParam);
            // The wheel does not scroll while a mouse button is held.
            if (Keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) return true;
            // The wheel distance is signed: 0xFF88 is -120, a turn down, but would count as up if
            // read as unsigned.
            const bool Up = static_cast<int16_t>(HIWORD(Message.WParam)) > 0;
            if (Keys & MK_CONTROL) SendMessage(Handle(), WM_HSCROLL, Up ? SB_PAGERIGHT : SB_PAGELEFT, 0);
            else SendMessage(Handle(), WM_VSCROLL, Up ? SB_PAGEUP : SB_PAGEDOWN, 0);
            Message.Result = 0;
            return true;
        }
        case WM_DROPFILES: {
            const HDROP Drop = static_cast<HDROP>(Message.WParam);
            // Declared before the name is read, so the list is also freed on the early return and
            // when a handler or Load throws.
            TDropFinish Finish(Drop);
            const std::string Name = FirstDroppedFile(Drop);
            if (Name.empty()) return true;
            if (!Designing() && OnDropFile) OnDropFile(this, Name);
            // Loads from page 1 on; the count of -1 asks for all pages.
            if (FDropAutoLoad) FLastError = Load(Name, 0, 1, -1);
            return true;
        }
        case WM_PIXBITMAPCHANGED:
            BitmapChangedMessage();
            return true;
        case WM_WININICHANGE: Message.Result = 0; return true;
        case WM_ACTIVATE:
            RealizePaintPalette(false);
            Message.Result = 0;
            DefaultHandler(Message);
            return true;
        case WM_DESTROY:
            // The stored value only: the window's end must not run the setter's work.
            FEnableProgressEvent = false;
            return false;
        default: return false;
    }
}
