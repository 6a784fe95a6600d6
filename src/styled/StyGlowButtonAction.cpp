// The glow button's action link: Checked, GroupIndex and ImageIndex follow the action.
#include "styled/StyGlowButton.h"

namespace StyGlowButton {

namespace {

// Gives null for a null action as well as for one that is not a TCustomAction, so callers test the
// result before using it.
TCustomAction* LinkedAction(TBasicAction* Action) { return dynamic_cast<TCustomAction*>(Action); }

}  // namespace

TStyGlowButtonActionLink::TStyGlowButtonActionLink(TStyCustomGlowButton* AClient)
    : TControlActionLink(AClient), FButton(AClient) {}

bool TStyGlowButtonActionLink::IsCheckedLinked() const {
    const TCustomAction* A = LinkedAction(FAction);
    // The answer is also stored on the button, where LeftButtonUp reads it to decide whether the
    // click itself may change Down. It is as fresh as the last query; SetChecked queries before it
    // changes Down.
    FButton->FActionCheckedLinked = TControlActionLink::IsCheckedLinked() && A && A->Checked() == FButton->Down();
    return FButton->FActionCheckedLinked;
}

bool TStyGlowButtonActionLink::IsGroupIndexLinked() const {
    const TCustomAction* A = LinkedAction(FAction);
    FButton->FActionGroupIndexLinked =
        TControlActionLink::IsGroupIndexLinked() && A && A->GroupIndex() == FButton->GroupIndex();
    return FButton->FActionGroupIndexLinked;
}

// Compares the action with FImageIndex, the last value this link was handed, and not with the
// button's own index.
bool TStyGlowButtonActionLink::IsImageIndexLinked() const {
    const TCustomAction* A = LinkedAction(FAction);
    return TControlActionLink::IsImageIndexLinked() && A && A->ImageIndex() == FImageIndex;
}

void TStyGlowButtonActionLink::SetChecked(bool Value) {
    if (IsCheckedLinked()) FButton->SetDown(Value);
}

void TStyGlowButtonActionLink::SetGroupIndex(int Value) {
    if (IsGroupIndexLinked()) FButton->SetGroupIndex(Value);
}

void TStyGlowButtonActionLink::SetImageIndex(int Value) {
    if (IsImageIndexLinked()) FButton->SetImageIndex(Value);
    // Stored after the test, which needs the previous value, and stored even when unlinked so that
    // later queries compare with the latest index.
    FImageIndex = Value;
}

std::unique_ptr<TControlActionLink> TStyCustomGlowButton::CreateActionLink() {
    return std::make_unique<TStyGlowButtonActionLink>(this);
}

void TStyCustomGlowButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TCustomControl::ActionChange(Sender, CheckDefaults);
    auto* Action = dynamic_cast<TCustomAction*>(Sender);
    // The base class has already seen the sender; the steps below need members that a plain
    // TObject lacks.
    if (!Action) return;
    if (CheckDefaults || FGroupIndex == 0) SetGroupIndex(Action->GroupIndex());
    SetImageIndex(Action->ImageIndex());
}

}  // namespace StyGlowButton
