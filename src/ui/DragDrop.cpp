/*
 * Carries drags between Qt and the window-handle API. An outgoing drag turns TDragData into MIME
 * data and runs it in DoDragDrop. For incoming drags, an event filter on the window's widget
 * translates each Qt event and calls the registered drop target; without a target it stores the
 * dropped files under a new handle and sends WM_DROPFILES. The filters are found by window handle
 * in one shared map, and the file lists sit in another, behind a mutex, until DragFinish removes
 * them.
 */
#include "ui/DragDrop.h"

#include "platform/win/Window.h"
#include "rtl/UriList.h"
#include "ui/Clipbrd.h"
#include "ui/WinControl.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <cstring>
#include <mutex>

// ---- TDragData ----

void TDragData::SetFiles(const std::vector<std::string>& Paths) { FFiles = Paths; }

void TDragData::SetFormat(UINT Format, const std::string& Bytes) { FFormats[Format] = Bytes; }

// Files and text live in fields of their own, so these numbers are answered from the file list and
// the text flag; the format map decides for the others.
bool TDragData::HasFormat(UINT Format) const {
    if (Format == CF_HDROP) return !FFiles.empty();
    if (Format == CF_TEXT || Format == CF_UNICODETEXT) return FHasText;
    return FFormats.count(Format) != 0;
}

std::string TDragData::GetFormat(UINT Format) const {
    const auto It = FFormats.find(Format);
    return It == FFormats.end() ? std::string() : It->second;
}

std::unique_ptr<QMimeData> TDragData::ToMimeData() const {
    auto Data = std::make_unique<QMimeData>();
    if (!FFiles.empty()) {
        const std::string List = MakeUriList(FFiles);
        Data->setData(QStringLiteral("text/uri-list"), QByteArray(List.data(), static_cast<qsizetype>(List.size())));
    }
    if (FHasText) Data->setText(QString::fromStdString(FText));
    for (const auto& [Format, Bytes] : FFormats) {
        const std::string Mime = ClipboardFormatMimeType(Format);
        // A format number without a MIME type has no name to travel under and is left out.
        if (!Mime.empty())
            Data->setData(QString::fromStdString(Mime), QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
    }
    return Data;
}

TDragData TDragData::FromMimeData(const QMimeData& Data) {
    TDragData D;
    if (Data.hasUrls()) {
        const QByteArray List = Data.data(QStringLiteral("text/uri-list"));
        D.FFiles = ParseUriList(std::string_view(List.constData(), static_cast<size_t>(List.size())));
    }
    if (Data.hasText()) D.SetText(Data.text().toStdString());
    // The drop is asked for each registered format in turn, so data under a MIME type that is not
    // registered is ignored.
    for (UINT Format : RegisteredClipboardFormats()) {
        const QString Mime = QString::fromStdString(ClipboardFormatMimeType(Format));
        if (Data.hasFormat(Mime)) {
            const QByteArray Bytes = Data.data(Mime);
            D.FFormats[Format] = std::string(Bytes.constData(), static_cast<size_t>(Bytes.size()));
        }
    }
    return D;
}

// ---- Drop targets of windows ----

namespace DragDropImpl {

// Bits other than copy, move and link are dropped here, so Qt sees only actions it can perform.
Qt::DropActions EffectsToActions(DWORD Effects) {
    Qt::DropActions A;
    if (Effects & DROPEFFECT_COPY) A |= Qt::CopyAction;
    if (Effects & DROPEFFECT_MOVE) A |= Qt::MoveAction;
    if (Effects & DROPEFFECT_LINK) A |= Qt::LinkAction;
    return A;
}

DWORD ActionsToEffects(Qt::DropActions A) {
    DWORD E = DROPEFFECT_NONE;
    if (A & Qt::CopyAction) E |= DROPEFFECT_COPY;
    if (A & Qt::MoveAction) E |= DROPEFFECT_MOVE;
    if (A & Qt::LinkAction) E |= DROPEFFECT_LINK;
    return E;
}

// The one action a target's answer stands for: Qt's proposal when the answer allows it, else
// copy, move, link in that order.
Qt::DropAction ChooseAction(DWORD Effect, Qt::DropAction Proposed) {
    const Qt::DropActions Allowed = EffectsToActions(Effect);
    // With copy and link allowed and move proposed, the proposal fails this test and the loop
    // returns copy; an Effect of DROPEFFECT_NONE falls through to IgnoreAction.
    if (Allowed & Proposed) return Proposed;
    for (Qt::DropAction A : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction})
        if (Allowed & A) return A;
    return Qt::IgnoreAction;
}

DWORD KeyStateOf(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers) {
    DWORD K = 0;
    if (Buttons & Qt::LeftButton) K |= MK_LBUTTON;
    if (Buttons & Qt::RightButton) K |= MK_RBUTTON;
    if (Buttons & Qt::MiddleButton) K |= MK_MBUTTON;
    if (Modifiers & Qt::ShiftModifier) K |= MK_SHIFT;
    if (Modifiers & Qt::ControlModifier) K |= MK_CONTROL;
    if (Modifiers & Qt::AltModifier) K |= MK_ALT;
    return K;
}

// The dropped-file lists handed out as HDROP.
struct TDropList {
    std::vector<std::string> Files;
    TPoint Pt;
};

// Handles are counter values, not pointers, so a finished or unknown one simply misses the lookup.
// Counting starts at 1, which keeps 0 free to mean no list. Hold Lock for any access to Lists or
// Next.
struct TDropLists {
    std::mutex Lock;
    std::map<HDROP, TDropList> Lists;
    HDROP Next = 1;
};

TDropLists& DropLists() {
    static TDropLists L;
    return L;
}

HDROP NewDropList(TDropList List) {
    TDropLists& L = DropLists();
    std::lock_guard<std::mutex> G(L.Lock);
    const HDROP H = L.Next++;
    L.Lists[H] = std::move(List);
    return H;
}

// Turns a window's Qt drag events into calls of its drop target, or into WM_DROPFILES for a
// window that accepts files. Lives as long as the window's widget.
class TDropFilter : public QObject {
public:
    // The widget is the QObject parent and deletes the filter with itself, so nothing else may
    // delete it.
    TDropFilter(HWND AWnd, QWidget* Widget) : QObject(Widget), FWnd(AWnd), FWidget(Widget) {}
    ~TDropFilter() override;

    TDropTarget* Target = nullptr;
    bool AcceptFiles = false;

    // Call this after each change of Target or AcceptFiles: Qt delivers drag events only to a
    // widget that accepts drops, and either use needs them.
    void Update() { FWidget->setAcceptDrops(Target != nullptr || AcceptFiles); }

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override;

private:
    bool DragEvent(QDropEvent* E, bool Enter, bool Drop);
    HWND FWnd;
    QWidget* FWidget;
};

std::map<HWND, TDropFilter*>& Filters() {
    static std::map<HWND, TDropFilter*> F;
    return F;
}

// The entry is erased only if it still points to this filter, so one made later for the same
// handle survives.
TDropFilter::~TDropFilter() {
    auto It = Filters().find(FWnd);
    if (It != Filters().end() && It->second == this) Filters().erase(It);
}

// Returns the window's one filter. With Create false a missing filter is reported as null, so
// switching something off does not install one.
TDropFilter* FilterFor(HWND Wnd, bool Create) {
    auto It = Filters().find(Wnd);
    if (It != Filters().end()) return It->second;
    QWidget* W = GetWindowWidget(Wnd);
    if (!W || !Create) return nullptr;
    auto* F = new TDropFilter(Wnd, W);
    W->installEventFilter(F);
    Filters()[Wnd] = F;
    return F;
}

bool TDropFilter::DragEvent(QDropEvent* E, bool Enter, bool Drop) {
    const QPoint Global = FWidget->mapToGlobal(E->position().toPoint());
    const TPoint Pt{Global.x(), Global.y()};
    const DWORD Keys = KeyStateOf(E->buttons(), E->modifiers());
    // Effect starts as everything the source allows; the target narrows it by reference, and what
    // is left picks the Qt action below.
    DWORD Effect = ActionsToEffects(E->possibleActions());
    if (Target) {
        if (Enter || Drop) {
            // The data is unpacked for enter and drop only. DragOver gets none, so a target that
            // needs it while moving must keep what it learned in DragEnter.
            const TDragData Data = TDragData::FromMimeData(*E->mimeData());
            if (Enter)
                Target->DragEnter(Data, Keys, Pt, Effect);
            else
                Target->Drop(Data, Keys, Pt, Effect);
        } else {
            Target->DragOver(Keys, Pt, Effect);
        }
    } else {
        // Files only; the drop hands the list to the window as WM_DROPFILES.
        std::vector<std::string> Files;
        if (E->mimeData()->hasUrls()) Files = TDragData::FromMimeData(*E->mimeData()).Files();
        // File drops are copies only: a source offering just move yields DROPEFFECT_NONE, and the
        // event is ignored.
        Effect = Files.empty() ? DROPEFFECT_NONE : Effect & DROPEFFECT_COPY;
        if (Drop && Effect != DROPEFFECT_NONE) {
            // The list keeps the client point for DragQueryPoint, while drop targets get the
            // screen point.
            const QPoint Client = E->position().toPoint();
            const HDROP List = NewDropList({std::move(Files), {Client.x(), Client.y()}});
            E->setDropAction(Qt::CopyAction);
            E->accept();
            // The event is answered before this call, which returns only after the window has
            // handled the message. The list stays stored until the receiver calls DragFinish.
            SendMessage(FWnd, WM_DROPFILES, static_cast<WPARAM>(List), 0);
            return true;
        }
    }
    const Qt::DropAction Action = ChooseAction(Effect, E->proposedAction());
    if (Action == Qt::IgnoreAction) {
        E->ignore();
    } else {
        E->setDropAction(Action);
        E->accept();
    }
    return true;
}

bool TDropFilter::eventFilter(QObject* Object, QEvent* Event) {
    // With neither use switched on, events pass on to the widget untouched.
    if (Object != FWidget || (!Target && !AcceptFiles)) return false;
    switch (Event->type()) {
        case QEvent::DragEnter: return DragEvent(static_cast<QDragEnterEvent*>(Event), true, false);
        case QEvent::DragMove: return DragEvent(static_cast<QDragMoveEvent*>(Event), false, false);
        case QEvent::Drop: return DragEvent(static_cast<QDropEvent*>(Event), false, true);
        case QEvent::DragLeave:
            if (Target) Target->DragLeave();
            return true;
        default: return false;
    }
}

}  // namespace DragDropImpl

BOOL RegisterDragDrop(HWND Wnd, TDropTarget* Target) {
    if (!Target) return 0;
    DragDropImpl::TDropFilter* F = DragDropImpl::FilterFor(Wnd, true);
    // A second target is refused, not swapped in; revoke the first one before registering another.
    if (!F || F->Target) return 0;
    F->Target = Target;
    F->Update();
    return 1;
}

BOOL RevokeDragDrop(HWND Wnd) {
    DragDropImpl::TDropFilter* F = DragDropImpl::FilterFor(Wnd, false);
    if (!F || !F->Target) return 0;
    F->Target = nullptr;
    // Drops stay enabled if the window still accepts files, since Update looks at both settings.
    F->Update();
    return 1;
}

void DragAcceptFiles(HWND Wnd, BOOL Accept) {
    DragDropImpl::TDropFilter* F = DragDropImpl::FilterFor(Wnd, Accept != 0);
    if (!F) return;
    F->AcceptFiles = Accept != 0;
    F->Update();
}

UINT DragQueryFile(HDROP Drop, UINT Index, char* Buffer, UINT Size) {
    DragDropImpl::TDropLists& L = DragDropImpl::DropLists();
    std::lock_guard<std::mutex> G(L.Lock);
    const auto It = L.Lists.find(Drop);
    if (It == L.Lists.end()) return 0;
    const std::vector<std::string>& Files = It->second.Files;
    if (Index == 0xFFFFFFFFu) return static_cast<UINT>(Files.size());
    if (Index >= Files.size()) return 0;
    const std::string& Path = Files[Index];
    if (!Buffer) return static_cast<UINT>(Path.size());
    if (Size == 0) return 0;
    // One byte is kept for the NUL: a 10-byte path with Size 4 copies 3 bytes and returns 3. Size
    // 0 has returned above, so Size - 1 cannot wrap.
    const size_t N = std::min<size_t>(Path.size(), Size - 1);
    std::memcpy(Buffer, Path.data(), N);
    Buffer[N] = 0;
    return static_cast<UINT>(N);
}

BOOL DragQueryPoint(HDROP Drop, TPoint& Pt) {
    DragDropImpl::TDropLists& L = DragDropImpl::DropLists();
    std::lock_guard<std::mutex> G(L.Lock);
    const auto It = L.Lists.find(Drop);
    if (It == L.Lists.end()) return 0;
    Pt = It->second.Pt;
    return 1;
}

void DragFinish(HDROP Drop) {
    DragDropImpl::TDropLists& L = DragDropImpl::DropLists();
    std::lock_guard<std::mutex> G(L.Lock);
    L.Lists.erase(Drop);
}

int32_t DoDragDrop(TWinControl* Source, const TDragData& Data, DWORD OkEffects, DWORD& Effect) {
    Effect = DROPEFFECT_NONE;
    if (!Source) return DRAGDROP_S_CANCEL;
    auto* Drag = new QDrag(Source->Widget());
    // The QDrag takes ownership of the MIME data, hence the release.
    Drag->setMimeData(Data.ToMimeData().release());
    const Qt::DropActions Allowed = DragDropImpl::EffectsToActions(OkEffects);
    // Blocks until the drag ends. Copy is the default action if allowed: with move and link only,
    // ChooseAction makes it move.
    const Qt::DropAction Result = Drag->exec(Allowed, DragDropImpl::ChooseAction(OkEffects, Qt::CopyAction));
    if (Result == Qt::IgnoreAction) return DRAGDROP_S_CANCEL;
    Effect = DragDropImpl::ActionsToEffects(Result);
    return DRAGDROP_S_DROP;
}
