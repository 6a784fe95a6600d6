/*
 * Carries an action's property changes to the clients that follow it and runs the action on a
 * client's behalf. Links enter themselves in their action's client list and actions in their
 * list's vector; both hold plain pointers, so each destructor undoes the registration. A property
 * setter offers the new value to the links, stores it, then calls Change, which reaches each
 * link's OnChange. That order matters because control links decide whether they still follow by
 * comparing the control's value with the action's old one.
 */
#include "ui/ActnList.h"

#include "rtl/Format.h"
#include "ui/Control.h"
#include "ui/ImgList.h"

#include <algorithm>

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
    // Clears the field directly: SetAction(nullptr) would erase from FClients while this loop
    // walks it.
    for (TBasicActionLink* Link : FClients)
        Link->FAction = nullptr;
}

bool TBasicAction::Execute() {
    if (!FOnExecute) return false;
    FOnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

void TBasicAction::SetOnExecute(TNotifyEvent Value) {
    FOnExecute = std::move(Value);
    Change();
}

void TBasicAction::Change() {
    // A client may drop its link while it takes the change.
    const std::vector<TBasicActionLink*> Links = FClients;
    // The loop walks the copy but looks each link up in the live list first. A link destroyed by
    // an earlier Change has already erased itself there, so its stale pointer is compared and not
    // followed.
    for (TBasicActionLink* Link : Links)
        if (std::find(FClients.begin(), FClients.end(), Link) != FClients.end()) Link->Change();
}

TBasicActionLink::~TBasicActionLink() { SetAction(nullptr); }

void TBasicActionLink::SetAction(TBasicAction* Value) {
    if (Value == FAction) return;
    if (FAction) {
        auto& Clients = FAction->FClients;
        // The link must be in the list exactly once. The early return for an unchanged action
        // keeps it from being added twice.
        Clients.erase(std::find(Clients.begin(), Clients.end(), this));
    }
    FAction = Value;
    if (FAction) FAction->FClients.push_back(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
    if (!FAction) return false;
    // Kept locally because OnExecute may give this link another action; the reset must reach the
    // one that ran.
    TBasicAction* Action = FAction;
    Action->FActionComponent = AComponent;
    // A destructor does the reset, so ActionComponent returns to null even when the handler
    // throws.
    struct TReset {
        TBasicAction* Action;
        ~TReset() { Action->FActionComponent = nullptr; }
    } Reset{Action};
    return Action->Execute();
}

bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

// The cast also gives null for a null FAction, so a link without an action follows nothing.
bool TActionLink::Linked() const { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsCaptionLinked() const { return Linked(); }
bool TActionLink::IsCheckedLinked() const { return Linked(); }
bool TActionLink::IsEnabledLinked() const { return Linked(); }
bool TActionLink::IsGroupIndexLinked() const { return Linked(); }
bool TActionLink::IsHintLinked() const { return Linked(); }
bool TActionLink::IsImageIndexLinked() const { return Linked(); }
bool TActionLink::IsShortCutLinked() const { return Linked(); }
bool TActionLink::IsVisibleLinked() const { return Linked(); }

TCustomAction::TCustomAction(TComponent* AOwner) : TBasicAction(AOwner) {}

TCustomAction::~TCustomAction() { SetActionList(nullptr); }

void TCustomAction::SetActionList(TActionList* Value) {
    if (Value == FActionList) return;
    if (FActionList) {
        auto& Actions = FActionList->FActions;
        Actions.erase(std::find(Actions.begin(), Actions.end(), this));
    }
    FActionList = Value;
    if (FActionList) FActionList->FActions.push_back(this);
}

// Position in the list by linear search, counted from 0; -1 without a list.
int TCustomAction::Index() const {
    if (!FActionList) return -1;
    const auto& Actions = FActionList->FActions;
    return static_cast<int>(std::find(Actions.begin(), Actions.end(), this) - Actions.begin());
}

// Offers the new value to each link (which applies it to its client when linked), stores it,
// then reports the change.
template <class TValue, class TSetter>
void TCustomAction::Set(TValue& Field, const TValue& Value, TSetter Setter) {
    if (Field == Value) return;
    const std::vector<TBasicActionLink*> Links = Clients();
    for (TBasicActionLink* Link : Links)
        if (auto* ActionLink = dynamic_cast<TActionLink*>(Link)) (ActionLink->*Setter)(Value);
    // Stored only after the links were asked. When "Open" becomes "Save", a control showing "Open"
    // still matches and takes "Save", while one showing its own text keeps it. Storing first would
    // make the matching control look detached.
    Field = Value;
    Change();
}

void TCustomAction::SetCaption(const std::string& Value) { Set(FCaption, Value, &TActionLink::SetCaption); }

void TCustomAction::SetChecked(bool Value) {
    if (FChecking || Value == FChecked) return;
    // While set, a client that writes its state back to the action from the calls below is
    // ignored.
    FChecking = true;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } Reset{FChecking};
    const std::vector<TBasicActionLink*> Links = Clients();
    for (TBasicActionLink* Link : Links)
        if (auto* L = dynamic_cast<TActionLink*>(Link)) L->SetChecked(Value);
    FChecked = Value;
    // Group 0 is not exclusive. With A checked in group 2, checking B stores B's state, then
    // unchecks A, then reports B's change. A's nested call passes false and so skips this block.
    // Unchecking B later leaves the whole group unchecked.
    if (FGroupIndex > 0 && FChecked && FActionList) {
        const std::vector<TCustomAction*> Group = FActionList->FActions;
        for (TCustomAction* Other : Group)
            if (Other != this && Other->FGroupIndex == FGroupIndex) Other->SetChecked(false);
    }
    Change();
}

void TCustomAction::SetEnabled(bool Value) { Set(FEnabled, Value, &TActionLink::SetEnabled); }

void TCustomAction::SetGroupIndex(int Value) { Set(FGroupIndex, Value, &TActionLink::SetGroupIndex); }

void TCustomAction::SetHint(const std::string& Value) { Set(FHint, Value, &TActionLink::SetHint); }

void TCustomAction::SetImageIndex(int Value) { Set(FImageIndex, Value, &TActionLink::SetImageIndex); }

void TCustomAction::SetShortCut(TShortCut Value) { Set(FShortCut, Value, &TActionLink::SetShortCut); }

void TCustomAction::SetVisible(bool Value) { Set(FVisible, Value, &TActionLink::SetVisible); }

bool TCustomAction::Execute() {
    // OnUpdate may change FEnabled, so it runs before the test below. False means either disabled
    // or without a handler.
    Update();
    return FEnabled && TBasicAction::Execute();
}

TActionList::~TActionList() {
    // Freeing an action makes its destructor erase it from FActions, which is what ends this loop;
    // an iterator over the vector would be invalidated.
    while (!FActions.empty())
        FActions.back()->Free();
}

TCustomAction* TActionList::Actions(int Index) const {
    if (Index < 0 || Index >= ActionCount()) throw EListError(Format(SListIndexError, {Index}));
    return FActions[static_cast<size_t>(Index)];
}

void TActionList::SetImages(TCustomImageList* Value) {
    // The registration moves with the pointer, so that Notification can clear FImages when the
    // image list is freed first.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
}

void TActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

bool TControlActionLink::IsCaptionLinked() const {
    // The base test comes first: it proves that FAction is a TCustomAction, which the static_cast
    // relies on. The other tests below work the same way.
    return TActionLink::IsCaptionLinked() && FClient->Caption() == static_cast<TCustomAction*>(FAction)->Caption();
}

bool TControlActionLink::IsEnabledLinked() const {
    return TActionLink::IsEnabledLinked() && FClient->Enabled() == static_cast<TCustomAction*>(FAction)->Enabled();
}

bool TControlActionLink::IsHintLinked() const {
    return TActionLink::IsHintLinked() && FClient->Hint() == static_cast<TCustomAction*>(FAction)->Hint();
}

bool TControlActionLink::IsVisibleLinked() const {
    return TActionLink::IsVisibleLinked() && FClient->Visible() == static_cast<TCustomAction*>(FAction)->Visible();
}

void TControlActionLink::SetCaption(const std::string& Value) {
    // The test runs before the client changes, while client and action can still agree on the old
    // value.
    if (IsCaptionLinked()) FClient->SetCaption(Value);
}

void TControlActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FClient->SetEnabled(Value);
}

void TControlActionLink::SetHint(const std::string& Value) {
    if (IsHintLinked()) FClient->SetHint(Value);
}

void TControlActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FClient->SetVisible(Value);
}
