// A control's action: the link that makes it follow the action's properties.
#include "ui/ActnList.h"
#include "ui/Control.h"

// Ties a control to an action through a link made on first use. SetAction copies the action's
// properties at once, and the link's OnChange sends later changes through the same ActionChange.
TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TControl::SetAction(TBasicAction* Value) {
    if (!Value) {
        FActionLink.reset();
        return;
    }
    if (!FActionLink) FActionLink = CreateActionLink();
    FActionLink->SetAction(Value);
    FActionLink->OnChange = [this](TObject* Sender) { ActionChange(Sender, false); };
    ActionChange(Value, Value->HasState(csLoading));
}

std::unique_ptr<TControlActionLink> TControl::CreateActionLink() { return std::make_unique<TControlActionLink>(this); }

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* Action = dynamic_cast<TCustomAction*>(Sender);
    if (!Action) return;
    // With CheckDefaults a property is copied only while it looks untouched: a caption equal to
    // the control's name is replaced, another stays.
    if (!CheckDefaults || Caption().empty() || Caption() == Name()) SetCaption(Action->Caption());
    if (!CheckDefaults || Enabled()) SetEnabled(Action->Enabled());
    if (!CheckDefaults || Hint().empty()) SetHint(Action->Hint());
    if (!CheckDefaults || Visible()) SetVisible(Action->Visible());
    if (!CheckDefaults || !OnClick)
        OnClick = [this](TObject*) {
            // OnClick stays set after SetAction(nullptr) has dropped the link.
            if (FActionLink) FActionLink->Execute(this);
        };
}
