/*
 * Runs a dock area at a form's edge: it takes toolbars in, keeps them in rows, and paints the
 * background behind them. FToolBars lists the docked toolbars, shown or hidden, FHiddenToolBars
 * the hidden ones, and FRows does the placing. While the form loads, toolbars are only listed;
 * Loaded then builds the rows and applies a stored layout. After that, a toolbar's moves and
 * visibility changes arrive here and are passed on to the rows. Colours come from FCurrentStyler,
 * which is the assigned styler or, without one, the panel's internal styler.
 */
#include "toolbars/StyDockPanel.h"

#include "toolbars/StyDockRows.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarDraw.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Graphics.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t DockPanelVersion = 0x03000901;

TAlign FrameworkAlign(TDockAlign A) {
    switch (A) {
        case daLeft: return alLeft;
        case daRight: return alRight;
        case daBottom: return alBottom;
        case daTop: break;
    }
    // The top edge leaves the switch and ends here, so the function returns a value for whatever
    // it is given.
    return alTop;
}

}  // namespace

TStyDockPanel::TStyDockPanel(TComponent* AOwner)
    : TCustomControl(AOwner), FRows(std::make_unique<TRowCollection>(this)), FBuffer(std::make_unique<TBitmap>()) {
    FControlStyle = (FControlStyle | csAcceptsControls) & ~(csCaptureMouse | csClickEvents | csOpaque);
    TControl::SetAlign(alTop);
    FInternalStyler = new TCustomStyToolBarStyler(this);
    FInternalStyler->SetName("InternalStyler");
    FInternalStyler->AddControl(this);
    FCurrentStyler = FInternalStyler;
    FPersistence = std::make_unique<TPersistence>(this);
    FPersistence->OnChange = [this](TObject* Sender) { PersistenceChanged(Sender); };
    SetDoubleBuffered(true);
}

TStyDockPanel::~TStyDockPanel() {
    // Must come before Destroying(), which tells the toolbars that the panel goes; until then the
    // rows still list them.
    SaveLayoutOnGoing();
    // The toolbars stay where they are; they hear of the panel going through Notification.
    Destroying();
    // An assigned styler can outlive the panel, so the panel has to leave its control list here.
    if (FToolBarStyler) FToolBarStyler->RemoveControl(this);
    FreeAndNil(FInternalStyler);
}

void TStyDockPanel::SetParent(TWinControl* AParent) {
    // Thrown before the inherited call, so a refused parent leaves the panel where it was. Only
    // the direct parent is checked.
    if (dynamic_cast<TStyDockPanel*>(AParent) || dynamic_cast<TStyCustomToolBar*>(AParent))
        throw Exception("Invalid Parent");
    TCustomControl::SetParent(AParent);
}

void TStyDockPanel::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_SIZE) {
        // The message ends here and does not reach the inherited Dispatch.
        FRows->LayoutRows();
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TStyDockPanel::SetDockAlign(TDockAlign Value) {
    if (Value == FAlign) return;
    FAlign = Value;
    TControl::SetAlign(FrameworkAlign(Value));
    for (int I = 0; I < FToolBars.Count(); ++I) GetToolBar(I)->SetPosition(Value);
}

void TStyDockPanel::SetMinimumSize(int Value) {
    // Zero and negative sizes are ignored, and the old minimum stays.
    if (Value <= 0 || Value == FMinimumSize) return;
    FMinimumSize = Value;
    FRows->AdjustDockSize();
}

void TStyDockPanel::SetUseRunTimeHeight(bool Value) {
    if (Value == FUseRunTimeHeight) return;
    FUseRunTimeHeight = Value;
    FRows->LayoutRows();
}

std::string TStyDockPanel::Version() const {
    std::string Result;
    for (int Shift = 24; Shift >= 0; Shift -= 8) {
        if (!Result.empty()) Result += '.';
        Result += std::to_string((DockPanelVersion >> Shift) & 0xFF);
    }
    return Result;
}

TStyCustomToolBar* TStyDockPanel::GetToolBar(int Index) const {
    return static_cast<TStyCustomToolBar*>(FToolBars.Items(Index));
}

int TStyDockPanel::GetRowCount() const { return FRows->Count(); }

void TStyDockPanel::Loaded() {
    TCustomControl::Loaded();
    const bool H = IsHorizontalDock(FAlign);
    // Sorts by row first, then by place within the row. On a horizontal dock, toolbars at (Top,
    // Left) of (26, 0), (0, 200) and (0, 0) come out as (0, 0), (0, 200), (26, 0).
    auto Key = [H](TStyCustomToolBar* T) {
        return H ? std::pair(T->Top(), T->Left()) : std::pair(T->Left(), T->Top());
    };
    std::vector<TStyCustomToolBar*> Sorted;
    for (int I = 0; I < FToolBars.Count(); ++I) {
        TStyCustomToolBar* T = GetToolBar(I);
        auto At = Sorted.begin();
        while (At != Sorted.end() && !(Key(*At) > Key(T))) ++At;
        Sorted.insert(At, T);
    }
    for (TStyCustomToolBar* T : Sorted) {
        // Kept because joining a row may move the toolbar. Each one starts in a row of its own;
        // setting the old position again, now outside the scope, lets ToolBarBoundsChanging move
        // it among the rows built so far.
        const int Left = T->Left(), Top = T->Top();
        {
            TDockPositioningScope Scope(T);
            FRows->Add()->AddToolBar(T);
        }
        T->SetLeft(Left);
        T->SetTop(Top);
    }
    if (FPersistence->Enabled()) LoadLayout();
    // Set last: until then a locked panel still accepts toolbars freely, and a toolbar without a
    // row is not given one when its bounds change.
    FLoaded = true;
}

void TStyDockPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The owner tearing down removes what it made last first: the layout is saved while every
    // toolbar is still in its row.
    if (HasState(csDestroying)) SaveLayoutOnGoing();
    if (AComponent == FToolBarStyler) {
        FToolBarStyler = nullptr;  // past its destructor: not to be called any more
        FCurrentStyler = FInternalStyler;
        // With the field already null, this call skips RemoveControl on the dying styler but still
        // refreshes the toolbars, the popup menu and the picture.
        if (!HasState(csDestroying)) SetToolBarStyler(nullptr);
        return;
    }
    // A toolbar being freed may be past its own destructor: it is found by its address in the
    // lists (whatever its row index says) and taken out of each.
    const void* Freed = AComponent;
    TStyCustomToolBar* ToolBar = nullptr;
    if (const int I = FToolBars.IndexOf(Freed); I >= 0) ToolBar = GetToolBar(I);
    else if (const int H = FHiddenToolBars.IndexOf(Freed); H >= 0)
        ToolBar = static_cast<TStyCustomToolBar*>(FHiddenToolBars.Items(H));
    else if (const int R = FRows->IndexOfToolBar(Freed); R >= 0)
        ToolBar = FRows->Items(R)->ToolBar(FRows->Items(R)->IndexOf(Freed));
    if (ToolBar) RemoveToolBar(ToolBar);
}

// With the height locked, a loaded panel may not grow a new row. LoadLayout clears FLoaded while
// it works, so it can bring toolbars into a locked panel too.
bool TStyDockPanel::MayDockFreely() const { return !FLockHeight || !FLoaded; }

void TStyDockPanel::ListToolBar(TStyCustomToolBar* ToolBar) {
    // FDockPanel is null during SetPosition, so whatever that changes in the toolbar finds no
    // panel to report to.
    ToolBar->FDockPanel = nullptr;
    ToolBar->SetPosition(FAlign);
    ToolBar->FDockPanel = this;
    FToolBars.Add(ToolBar);
}

int TStyDockPanel::AddToolBar(TStyCustomToolBar* ToolBar) {
    const int Row = MayDockFreely() ? -1 : FindFreeRow(ToolBar);
    // Refused before anything is listed, so there is nothing to undo; the toolbar's DockPanel()
    // does not become this panel, which LoadLayout checks.
    if (!MayDockFreely() && Row < 0) return -1;
    // The panel places the toolbar: its bounds do not come back here until it is in its row.
    TDockPositioningScope Scope(ToolBar);
    ListToolBar(ToolBar);
    CopyPersistenceTo(ToolBar);
    if (Row >= 0) return FRows->Items(Row)->AddToolBar(ToolBar);
    // While loading, no row is made and 0 is returned; Loaded builds the rows once the bounds are
    // known.
    return HasState(csLoading) ? 0 : FRows->Add()->AddToolBar(ToolBar);
}

void TStyDockPanel::RemoveToolBar(TStyCustomToolBar* ToolBar) {
    // The row that lists the toolbar, whatever its row index says.
    if (const int Row = FRows->IndexOfToolBar(ToolBar); Row >= 0 && !HasState(csLoading))
        FRows->Items(Row)->RemoveToolBar(ToolBar, true);
    // A hidden toolbar stands in both lists, so both are cleared of it.
    FToolBars.Remove(ToolBar);
    FHiddenToolBars.Remove(ToolBar);
}

void TStyDockPanel::ToolBarBoundsChanging(TStyCustomToolBar* ToolBar, int& Left, int& Top, int& Width,
                                          int& Height) {
    if (HasState(csLoading) || !ToolBar->Visible()) return;
    // Once the rows are built, a visible toolbar that no row lists (a stored layout can leave
    // one so) gets a row first.
    if (FRows->IndexOfToolBar(ToolBar) < 0 && FLoaded) FRows->ToolBarVisibilityChanged(ToolBar);
    if (FRows->IndexOfToolBar(ToolBar) < 0) return;
    if (IsHorizontalDock(FAlign)) {
        FRows->MoveToolBarByTop(ToolBar, Top, Height);
        // The row is looked up again because the move across the rows may have put the toolbar in
        // another one. Left and Width go by reference, so the row can correct them.
        FRows->Items(FRows->IndexOfToolBar(ToolBar))->MoveToolBarHorz(ToolBar, Left, Width);
    } else {
        FRows->MoveToolBarByLeft(ToolBar, Left, Width);
        FRows->Items(FRows->IndexOfToolBar(ToolBar))->MoveToolBarVert(ToolBar, Top, Height);
    }
}

void TStyDockPanel::ToolBarVisibilityChanged(TStyCustomToolBar* ToolBar) {
    // The check before adding keeps a toolbar from being listed twice, which SaveLayout would
    // write as two entries.
    if (ToolBar->Visible()) FHiddenToolBars.Remove(ToolBar);
    else if (FHiddenToolBars.IndexOf(ToolBar) < 0) FHiddenToolBars.Add(ToolBar);
    FRows->ToolBarVisibilityChanged(ToolBar);
}

void TStyDockPanel::ToolBarFullSizeChanged(TStyCustomToolBar* ToolBar) { FRows->PlaceFullSize(ToolBar); }

int TStyDockPanel::FindFreeRow(TStyCustomToolBar* ToolBar) const {
    const int N = FRows->Count();
    const bool FromLast = FAlign == daLeft || FAlign == daTop;
    for (int K = 0; K < N; ++K) {
        // With three rows, a left or top dock tries 2, 1, 0 and a right or bottom dock 0, 1, 2;
        // the first row that accepts the toolbar wins.
        const int Row = FromLast ? N - 1 - K : K;
        if (FRows->Items(Row)->CanAccept(ToolBar)) return Row;
    }
    return -1;
}

void TStyDockPanel::SetToolBarStyler(TCustomStyToolBarStyler* Value) {
    // Null is let through even when no styler is set, as Notification clears the field before
    // calling with null.
    if (Value && Value == FToolBarStyler) return;
    if (FToolBarStyler && FToolBarStyler != FInternalStyler) FToolBarStyler->RemoveControl(this);
    FToolBarStyler = Value;
    FCurrentStyler = Value ? Value : FInternalStyler;
    if (Value) Value->AddControl(this);
    if (!HasState(csDestroying) && !HasState(csLoading))
        for (int I = 0; I < FToolBars.Count(); ++I) GetToolBar(I)->SetParentStyler(GetToolBar(I)->ParentStyler());
    // Setting the same menu again hands it the new styler's menu styler.
    SetPopupMenu(PopupMenu());
    Invalidate();
}

void TStyDockPanel::SetPopupMenu(TPopupMenu* Value) {
    TCustomControl::SetPopupMenu(Value);
    if (auto* Menu = dynamic_cast<TStyPopupMenu*>(Value); Menu && FCurrentStyler)
        Menu->SetMenuStyler(FCurrentStyler->CurrentMenuStyler());
}

void TStyDockPanel::UpdateStyle(StyToolBar::TStylerChangeKind Kind) {
    SetColor(FCurrentStyler->DockColor()->Color());
    if (Kind == StyToolBar::sckMenuStyler) SetPopupMenu(PopupMenu());
    Invalidate();
}

void TStyDockPanel::Paint() {
    // The buffer keeps its size when the panel shrinks: a shrink and a growth back would each
    // rebuild the whole bitmap.
    if (FBuffer->Width() < Width() || FBuffer->Height() < Height())
        FBuffer->SetSize(std::max(FBuffer->Width(), Width()), std::max(FBuffer->Height(), Height()));
    // Kept apart from the buffer's size, which may be larger and hold old pixels beyond the
    // panel's edge.
    FPaintedSize = {Width(), Height()};
    TCanvas* C = FBuffer->Canvas();
    const TRect R = ClientRect();
    const TGradientBackground* Dock = FCurrentStyler->DockColor();
    if (Dock->ColorTo() == clNone) {
        // Pen and brush share the colour, so the rectangle shows no outline.
        C->Pen()->SetColor(Dock->Color());
        C->Brush()->SetColor(Dock->Color());
        C->Rectangle(R);
    } else {
        DrawBarGradient(C, Dock->Color(), Dock->ColorTo(), Dock->Steps(), R,
                        Dock->Direction() == StyToolBar::gdHorizontal);
    }
    FCurrentStyler->DrawBackGround(C, Width(), Height(), R);
    Canvas()->CopyRect(R, C, R);
}

bool TStyDockPanel::BackgroundPixel(int X, int Y, TColor& Colour) const {
    if (X < 0 || Y < 0 || X >= FPaintedSize.cx || Y >= FPaintedSize.cy) return false;
    // Read from the bitmap's rows (B, G, R, X): asking its canvas would bring the whole
    // picture over for one pixel.
    const uint32_t Pixel = static_cast<const uint32_t*>(FBuffer->ScanLine(Y))[X];
    // Swaps red and blue, as TColor holds red in the lowest byte: a pixel of 0x00C4DAFA becomes
    // 0x00FADAC4.
    Colour = static_cast<TColor>(((Pixel >> 16) & 0xFF) | (Pixel & 0xFF00) | ((Pixel & 0xFF) << 16));
    return true;
}
