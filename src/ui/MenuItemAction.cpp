// A menu item's action: the link that makes it follow the action's properties.
#include "ui/ActnList.h"
#include "ui/Menus.h"

// Ties a menu item to an action in two directions. SetAction creates the link on first use, copies
// the action's properties through ActionChange and sends later OnChange calls of the link there
// too. The TMenuActionLink setters carry single property changes to the item, each only while the
// item still agrees with the action on that property. In the other direction, a click on the item
// executes the action through the link.
TBasicAction* TMenuItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TMenuItem::SetAction(TBasicAction* Value) {
    if (!Value) {
        // The OnClick installed by ActionChange stays behind, but it tests FActionLink and so does
        // nothing from here on.
        FActionLink.reset();
        return;
    }
    if (!FActionLink) FActionLink = std::make_unique<TMenuActionLink>(this);
    FActionLink->SetAction(Value);
    FActionLink->OnChange = [this](TObject* Sender) { ActionChange(Sender, false); };
    // A loading action fills only properties still at their defaults: a caption "Open" set on the
    // item stays, an empty hint is taken over.
    ActionChange(Value, Value->HasState(csLoading));
}

void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* Action = dynamic_cast<TCustomAction*>(Sender);
    if (!Action) return;
    if (!CheckDefaults || Caption().empty()) SetCaption(Action->Caption());
    if (!CheckDefaults || !Checked()) SetChecked(Action->Checked());
    if (!CheckDefaults || Enabled()) SetEnabled(Action->Enabled());
    if (!CheckDefaults || GroupIndex() == 0) SetGroupIndex(static_cast<uint8_t>(Action->GroupIndex()));
    if (!CheckDefaults || Hint().empty()) SetHint(Action->Hint());
    if (!CheckDefaults || ImageIndex() == -1) SetImageIndex(Action->ImageIndex());
    if (!CheckDefaults || GetShortCut() == scNone) SetShortCut(Action->ShortCut());
    if (!CheckDefaults || Visible()) SetVisible(Action->Visible());
    // Without CheckDefaults this replaces a handler the item already had.
    if (!CheckDefaults || !OnClick)
        OnClick = [this](TObject*) {
            if (FActionLink) FActionLink->Execute(this);
        };
}

namespace {

// The cast is unchecked, unlike the one in ActionChange, so the linked action must really be a
// TCustomAction.
TCustomAction* LinkedAction(TBasicAction* Action) { return static_cast<TCustomAction*>(Action); }

} // namespace

// A property counts as linked while item and action hold equal values; an item given its own
// caption stops following. The comparison uses the action's present value, so SetCaption below has
// to run before the action stores the new one. The other properties work alike.
bool TMenuActionLink::IsCaptionLinked() const {
    return TActionLink::IsCaptionLinked() && FClient->Caption() == LinkedAction(FAction)->Caption();
}
bool TMenuActionLink::IsCheckedLinked() const {
    return TActionLink::IsCheckedLinked() && FClient->Checked() == LinkedAction(FAction)->Checked();
}
bool TMenuActionLink::IsEnabledLinked() const {
    return TActionLink::IsEnabledLinked() && FClient->Enabled() == LinkedAction(FAction)->Enabled();
}
bool TMenuActionLink::IsGroupIndexLinked() const {
    return TActionLink::IsGroupIndexLinked() && FClient->GroupIndex() == LinkedAction(FAction)->GroupIndex();
}
bool TMenuActionLink::IsHintLinked() const {
    return TActionLink::IsHintLinked() && FClient->Hint() == LinkedAction(FAction)->Hint();
}
bool TMenuActionLink::IsImageIndexLinked() const {
    return TActionLink::IsImageIndexLinked() && FClient->ImageIndex() == LinkedAction(FAction)->ImageIndex();
}
bool TMenuActionLink::IsShortCutLinked() const {
    return TActionLink::IsShortCutLinked() && FClient->GetShortCut() == LinkedAction(FAction)->ShortCut();
}
bool TMenuActionLink::IsVisibleLinked() const {
    return TActionLink::IsVisibleLinked() && FClient->Visible() == LinkedAction(FAction)->Visible();
}

void TMenuActionLink::SetCaption(const std::string& Value) {
    if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TMenuActionLink::SetChecked(bool Value) {
    if (IsCheckedLinked()) FClient->SetChecked(Value);
}
void TMenuActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TMenuActionLink::SetGroupIndex(int Value) {
    if (IsGroupIndexLinked()) FClient->SetGroupIndex(static_cast<uint8_t>(Value));
}
void TMenuActionLink::SetHint(const std::string& Value) {
    if (IsHintLinked()) FClient->SetHint(Value);
}
void TMenuActionLink::SetImageIndex(int Value) {
    if (IsImageIndexLinked()) FClient->SetImageIndex(Value);
}
void TMenuActionLink::SetShortCut(TShortCut Value) {
    if (IsShortCutLinked()) FClient->SetShortCut(Value);
}
void TMenuActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FClient->SetVisible(Value);
}
