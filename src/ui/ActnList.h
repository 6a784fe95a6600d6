// Actions: a command with a caption, a hint, an image and checked, enabled and visible states
// that menu items, buttons and toolbar buttons follow through their action links. Changing an
// action's property tells every link; a client's link decides (the Is...Linked tests) which of
// its client's properties still follow the action.
#pragma once

#include "ui/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBasicActionLink;
class TActionList;
class TControl;
class TCustomImageList;
class TMenuItem;

// A shortcut is a virtual key in the low byte with modifier bits (see Menus.h).
using TShortCut = uint16_t;

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* AOwner);
    // The links lose their action.
    ~TBasicAction() override;
    const char* ClassName() const override { return "TBasicAction"; }

    // Runs OnExecute; false when there is none.
    virtual bool Execute();
    // Runs OnUpdate (where an action refreshes its states); false when there is none.
    virtual bool Update();
    const TNotifyEvent& OnExecute() const { return FOnExecute; }
    void SetOnExecute(TNotifyEvent Value);
    TNotifyEvent OnUpdate;
    // The client that is executing the action, while it runs (null otherwise).
    TComponent* ActionComponent() const { return FActionComponent; }

protected:
    // Tells every link that the action changed.
    void Change();
    const std::vector<TBasicActionLink*>& Clients() const { return FClients; }

private:
    friend class TBasicActionLink;
    TNotifyEvent FOnExecute;
    std::vector<TBasicActionLink*> FClients;
    TComponent* FActionComponent = nullptr;
};

// Ties a client (a control, a menu item) to an action.
class TBasicActionLink : public TObject {
public:
    TBasicActionLink() = default;
    ~TBasicActionLink() override;
    const char* ClassName() const override { return "TBasicActionLink"; }

    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* Value);
    // Executes the action on behalf of AComponent.
    virtual bool Execute(TComponent* AComponent = nullptr);
    virtual bool Update();
    // Called when the action changed (the client takes its properties again).
    TNotifyEvent OnChange;

protected:
    virtual void Change() {
        if (OnChange) OnChange(FAction);
    }
    TBasicAction* FAction = nullptr;

    friend class TBasicAction;
};

// The link of a client that follows a TCustomAction's properties. The action offers every new
// value to every link's setter; a link applies it to its client only while that property is
// linked. A property is linked when the action is a TCustomAction; derived links narrow that
// (for example: only while the client still shows the action's value).
class TActionLink : public TBasicActionLink {
public:
    const char* ClassName() const override { return "TActionLink"; }

    virtual bool IsCaptionLinked() const;
    virtual bool IsCheckedLinked() const;
    virtual bool IsEnabledLinked() const;
    virtual bool IsGroupIndexLinked() const;
    virtual bool IsHintLinked() const;
    virtual bool IsImageIndexLinked() const;
    virtual bool IsShortCutLinked() const;
    virtual bool IsVisibleLinked() const;

    virtual void SetCaption(const std::string& Value) { (void)Value; }
    virtual void SetChecked(bool Value) { (void)Value; }
    virtual void SetEnabled(bool Value) { (void)Value; }
    virtual void SetGroupIndex(int Value) { (void)Value; }
    virtual void SetHint(const std::string& Value) { (void)Value; }
    virtual void SetImageIndex(int Value) { (void)Value; }
    virtual void SetShortCut(TShortCut Value) { (void)Value; }
    virtual void SetVisible(bool Value) { (void)Value; }

protected:
    bool Linked() const;
};

class TCustomAction : public TBasicAction {
public:
    explicit TCustomAction(TComponent* AOwner);
    // Leaves its action list.
    ~TCustomAction() override;
    const char* ClassName() const override { return "TCustomAction"; }

    TActionList* ActionList() const { return FActionList; }
    void SetActionList(TActionList* Value);
    int Index() const;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    // Checking an action with a GroupIndex above 0 unchecks the others of its group in its list.
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value);
    // An index into the action list's Images, -1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    // Updates first; runs OnExecute only while enabled.
    bool Execute() override;

private:
    template <class TValue, class TSetter>
    void Set(TValue& Field, const TValue& Value, TSetter Setter);
    TActionList* FActionList = nullptr;
    std::string FCaption;
    bool FChecked = false;
    bool FChecking = false;
    bool FEnabled = true;
    int FGroupIndex = 0;
    std::string FHint;
    int FImageIndex = -1;
    TShortCut FShortCut = 0;
    bool FVisible = true;
};

// A list of actions and the images they show; freeing the list frees its actions.
class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* AOwner) : TComponent(AOwner) {}
    ~TActionList() override;
    const char* ClassName() const override { return "TActionList"; }

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TCustomAction* Actions(int Index) const;
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TCustomAction;
    std::vector<TCustomAction*> FActions;
    TCustomImageList* FImages = nullptr;
};

// The link between a control and its action: caption, enabled, hint and visibility follow the
// action while the control still shows the action's values.
class TControlActionLink : public TActionLink {
public:
    explicit TControlActionLink(TControl* AClient) : FClient(AClient) {}
    const char* ClassName() const override { return "TControlActionLink"; }

    bool IsCaptionLinked() const override;
    bool IsEnabledLinked() const override;
    bool IsHintLinked() const override;
    bool IsVisibleLinked() const override;
    void SetCaption(const std::string& Value) override;
    void SetEnabled(bool Value) override;
    void SetHint(const std::string& Value) override;
    void SetVisible(bool Value) override;

protected:
    TControl* FClient;
};

// The link between a menu item and its action: every property the action has follows it while
// the item still shows the action's value.
class TMenuActionLink : public TActionLink {
public:
    explicit TMenuActionLink(TMenuItem* AClient) : FClient(AClient) {}
    const char* ClassName() const override { return "TMenuActionLink"; }

    bool IsCaptionLinked() const override;
    bool IsCheckedLinked() const override;
    bool IsEnabledLinked() const override;
    bool IsGroupIndexLinked() const override;
    bool IsHintLinked() const override;
    bool IsImageIndexLinked() const override;
    bool IsShortCutLinked() const override;
    bool IsVisibleLinked() const override;
    void SetCaption(const std::string& Value) override;
    void SetChecked(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetGroupIndex(int Value) override;
    void SetHint(const std::string& Value) override;
    void SetImageIndex(int Value) override;
    void SetShortCut(TShortCut Value) override;
    void SetVisible(bool Value) override;

protected:
    TMenuItem* FClient;
};
