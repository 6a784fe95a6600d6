// The toolbar button's action: besides what every control takes, its Down follows the action's
// Checked, its GroupIndex the action's group and its ImageIndex the action's image.
#include "toolbars/StyToolBarButton.h"

bool TStyToolBarButtonActionLink::IsCheckedLinked() const {
    return TControlActionLink::IsCheckedLinked() && static_cast<TCustomAction*>(FAction)->Checked() == FClient->Down();
}

bool TStyToolBarButtonActionLink::IsGroupIndexLinked() const {
    auto* A = dynamic_cast<TCustomAction*>(FAction);
    return FClient && A && A->GroupIndex() == FClient->GroupIndex();
}

void TStyToolBarButtonActionLink::SetChecked(bool Value) {
    if (IsCheckedLinked()) FClient->SetDown(Value);
}

void TStyToolBarButtonActionLink::SetGroupIndex(int Value) {
    if (IsGroupIndexLinked()) FClient->SetGroupIndex(Value);
}

std::unique_ptr<TControlActionLink> TStyCustomToolBarButton::CreateActionLink() {
    return std::make_unique<TStyToolBarButtonActionLink>(this);
}

void TStyCustomToolBarButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TStyCustomToolBarControl::ActionChange(Sender, CheckDefaults);
    auto* A = dynamic_cast<TCustomAction*>(Sender);
    if (!A) return;
    if (CheckDefaults || FGroupIndex == 0) SetGroupIndex(A->GroupIndex());
    SetImageIndex(A->ImageIndex());
}
