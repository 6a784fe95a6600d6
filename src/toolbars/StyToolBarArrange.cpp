// A docked toolbar given less length than its controls need hides the controls that do not fit
// (from the end of its hide order) and brings them back when room returns; separators follow
// their groups. Hiding only lists a control: it keeps its place, its Visible and its owner.
#include "toolbars/StyToolBar.h"

#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarControl.h"
#include "toolbars/StyToolBarStyler.h"

namespace {

bool IsSeparator(const TControl* Control) { return dynamic_cast<const TStyToolBarSeparator*>(Control) != nullptr; }

// Saves two flags, sets them and restores the old values.
class TFlagsScope {
public:
    // The old values are kept rather than assumed false, so a scope opened inside another puts
    // back true and leaves the outer one in force. It holds references, so both flags must outlive
    // it.
    TFlagsScope(bool& A, bool& B) : FA(A), FB(B), FOldA(A), FOldB(B) { A = B = true; }
    ~TFlagsScope() {
        FA = FOldA;
        FB = FOldB;
    }
    TFlagsScope(const TFlagsScope&) = delete;
    TFlagsScope& operator=(const TFlagsScope&) = delete;

private:
    bool& FA;
    bool& FB;
    bool FOldA, FOldB;
};

}  // namespace

int TStyCustomToolBar::LengthOf(const TControl* Control) const {
    return IsHorizontal() ? Control->Width() : Control->Height();
}

// Reparenting runs with FArranging set, so an ArrangeControls call raised by the parent change
// returns at its first test instead of working on a half-updated hidden list. While loading, the
// parent is left as it is and only the list entry goes.
void TStyCustomToolBar::Unhide(TControl* Control) {
    if (!IsLoading() && Control->Parent() != this) {
        TFlagsScope Moving(FMovingControls, FArranging);
        Control->SetParent(this);
    }
    FHiddenControls.Remove(Control);
}

void TStyCustomToolBar::UnhideAllControls() {
    {
        TFlagsScope Moving(FMovingControls, FArranging);
        // Entries stay listed while the loop runs by index; removing them one at a time here would
        // shift the rest and skip some. The list is cleared in one go afterwards.
        for (int I = 0; I < FHiddenControls.Count(); ++I)
            if (TControl* C = HiddenControl(I); !IsLoading() && C->Parent() != this) C->SetParent(this);
    }
    FHiddenControls.Clear();
}

// Finds the hidden separator that must come back together with Control, or null when its group
// still has a shown control or has no hidden separator. With A | B C, where the separator, B and C
// are hidden, asking for C walks left over B to the separator and returns it. The separator before
// the group is preferred to the one after it.
TControl* TStyCustomToolBar::CompanionSeparator(TControl* Control) const {
    const int At = FToolBarControls.IndexOf(Control);
    // Walks from At in Step: the separator that ends the walk, or null; Partly when a shown
    // control ends it first.
    auto Scan = [&](int Step, bool& Partly) -> TControl* {
        for (int I = At + Step; I >= 0 && I < FToolBarControls.Count(); I += Step) {
            TControl* C = ToolBarControl(I);
            if (IsSeparator(C)) return C;
            if (IsShown(C)) {
                Partly = true;
                return nullptr;
            }
        }
        return nullptr;
    };
    bool Partly = false;
    TControl* Previous = Scan(-1, Partly);
    if (Partly) return nullptr;
    TControl* Next = Scan(+1, Partly);
    if (Partly) return nullptr;
    if (Previous && IsHiddenControl(Previous)) return Previous;
    if (Next && IsHiddenControl(Next)) return Next;
    return nullptr;
}

void TStyCustomToolBar::ArrangeControls() {
    if (FToolBarState != tsDocked || FArranging || HasState(csDestroying)) return;
    // At full size nothing may stay hidden, so no measuring is needed.
    if (FFullSize) {
        UnhideAllControls();
        return;
    }
    const int Count = FToolBarControls.Count();
    if (Count == 0) return;
    const int Room = (IsHorizontal() ? Width() : Height()) - FRightHandleLength;

    // A last group whose separator is hidden is hidden as a whole.
    for (int I = Count - 1; I >= 0; --I) {
        TControl* B = ToolBarControl(I);
        if (!IsShown(B) || IsSeparator(B)) continue;
        for (int J = I - 1; J >= 0; --J) {
            if (!IsSeparator(ToolBarControl(J))) continue;
            if (IsHiddenControl(ToolBarControl(J))) FHiddenControls.Add(B);
            break;
        }
        break;
    }

    // Where the shown controls end once placed one after the other (a control just back from
    // the drop-down still has the drop-down's position).
    bool AnyShown = false;
    int End = GripOffset();
    for (int I = 0; I < Count; ++I)
        if (TControl* C = ToolBarControl(I); IsShown(C)) {
            AnyShown = true;
            End += LengthOf(C);
        }

    // With nothing shown, controls return from the end of the hidden list, the last one hidden
    // first. Hiding adds a separator after its control, so the separator is met first here and is
    // measured as an entry of its own. A control exactly as long as Free still fits.
    if (!AnyShown) {
        if (FHiddenControls.Count() == 0) return;
        const int Grip = FCurrentStyler->DragGripStyle() == StyToolBar::dsNone ? 0 : FGripLength;
        int Free = Room - Grip;
        while (Free > 0 && FHiddenControls.Count() > 0) {
            TControl* C = HiddenControl(FHiddenControls.Count() - 1);
            if (LengthOf(C) > Free) break;
            Unhide(C);
            Free -= LengthOf(C);
        }
        SetToolBarSize(false);
        return;
    }

    // When End equals Room, Excess is 0 and nothing is hidden or restored. With Room 100 and End
    // 130, Excess is 30: hiding a control of 23 leaves 7, hiding a second one gives -16 and the
    // loop ends.
    if (End >= Room) {
        int Excess = End - Room;
        while (Excess > 0) {
            TControl* Cand = nullptr;
            // Candidates come from the end of FArrangeOrder, so the control PromoteControl put at
            // index 0 is the last to go.
            for (int I = FArrangeOrder.Count() - 1; I >= 0 && !Cand; --I) {
                auto* C = static_cast<TControl*>(FArrangeOrder.Items(I));
                if (IsShown(C) && !IsSeparator(C)) Cand = C;
            }
            // Only separators, or nothing, are left to hide; without this exit Excess would stay
            // positive and the loop would not end.
            if (!Cand) break;
            FHiddenControls.Add(Cand);
            Excess -= LengthOf(Cand);
            // The group's separator goes with the group's last shown control.
            const int At = FToolBarControls.IndexOf(Cand);
            // Unlike the walk in CompanionSeparator, this one steps over hidden separators,
            // because it looks for one that can still be hidden. A shown control met first sets
            // Partly, and the group keeps its separator.
            auto Scan = [&](int Step, bool& Partly) -> TControl* {
                for (int I = At + Step; I >= 0 && I < Count; I += Step) {
                    TControl* C = ToolBarControl(I);
                    if (IsHiddenControl(C)) continue;
                    if (IsSeparator(C)) return C;
                    if (IsShown(C)) {
                        Partly = true;
                        return nullptr;
                    }
                }
                return nullptr;
            };
            bool Partly = false;
            TControl* Previous = Scan(-1, Partly);
            TControl* Next = Partly ? nullptr : Scan(+1, Partly);
            if (TControl* Separator = Previous ? Previous : Next; !Partly && Separator) {
                FHiddenControls.Add(Separator);
                Excess -= LengthOf(Separator);
            }
        }
    } else if (FHiddenControls.Count() > 0) {
        int Free = Room - End;
        auto LastHiddenControl = [this]() -> TControl* {
            for (int I = FHiddenControls.Count() - 1; I >= 0; --I)
                if (!IsSeparator(HiddenControl(I))) return HiddenControl(I);
            return nullptr;
        };
        // The candidate is looked up again after each round because Unhide shortens the list. A
        // control returns only if its separator fits too: with Free 30, a control of 23 and a
        // separator of 8 need 31, so the loop stops. It does not try a shorter control further up,
        // which keeps restoring the exact reverse of hiding.
        for (TControl* Cand = LastHiddenControl(); Cand && Free > 0; Cand = LastHiddenControl()) {
            if (LengthOf(Cand) > Free) break;
            TControl* Companion = CompanionSeparator(Cand);
            const int Needed = LengthOf(Cand) + (Companion ? LengthOf(Companion) : 0);
            if (Needed > Free) break;
            Unhide(Cand);
            if (Companion) Unhide(Companion);
            Free -= Needed;
        }
    }
    SetToolBarSize(false);
}

void TStyCustomToolBar::PromoteControl(TControl* Control) {
    if (FToolBarControls.IndexOf(Control) < 0) return;
    if (FAutoArrangeButtons) {
        // Removing before inserting keeps a single entry per control in the order.
        FArrangeOrder.Remove(Control);
        FArrangeOrder.Insert(0, Control);
        if (IsHiddenControl(Control)) {
            if (!IsSeparator(Control))
                if (TControl* Companion = CompanionSeparator(Control)) Unhide(Companion);
            FHiddenControls.Remove(Control);
        }
        if (Control->Parent() != this) {
            TFlagsScope Moving(FMovingControls, FArranging);
            Control->SetParent(this);
        }
    }
    HideOptionWindow();
    // The promoted control is already off the hidden list, so if the bar is now too long, this
    // call hides controls from the other end of the order to make room.
    ArrangeControls();
}

void TStyCustomToolBar::SetAutoArrangeButtons(bool Value) {
    if (Value == FAutoArrangeButtons) return;
    FAutoArrangeButtons = Value;
    // Switching on keeps the current order as the starting point. Switching off resets it to
    // toolbar order, so that the rightmost or lowest controls are hidden first again; the new
    // order takes effect at the next ArrangeControls.
    if (Value || IsLoading()) return;
    FArrangeOrder.Clear();
    for (int I = 0; I < FToolBarControls.Count(); ++I) FArrangeOrder.Add(FToolBarControls.Items(I));
}

// Returns the first match in toolbar order. The cast to unsigned char keeps characters above 127
// from turning negative when widened.
TStyCustomToolBarButton* TStyCustomToolBar::FindAccelButton(char Key) const {
    for (int I = 0; I < FToolBarControls.Count(); ++I) {
        auto* B = dynamic_cast<TStyCustomToolBarButton*>(ToolBarControl(I));
        if (B && B->Visible() && B->Enabled() && IsAccel(static_cast<unsigned char>(Key), B->Caption())) return B;
    }
    return nullptr;
}
