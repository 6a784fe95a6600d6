// Actions, action lists and the links through which controls and menu items follow them.
#include "ui/ActnList.h"
#include "platform/win/Input.h"
#include "ui/Controls.h"
#include "ui/ImgList.h"
#include "ui/Menus.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A toggle button whose own link ties Down to the action's Checked and takes its GroupIndex and
// ImageIndex, the way a toolbar button does.
class TToggle : public TGraphicControl {
public:
    explicit TToggle(TComponent* AOwner) : TGraphicControl(AOwner) {}
    void ClickNow() { Click(); }
    bool Down = false;
    int GroupIndex = 0;
    int ImageIndex = -1;

protected:
    class TLink : public TControlActionLink {
    public:
        explicit TLink(TToggle* Client) : TControlActionLink(Client), FToggle(Client) {}
        // The link counts as live just while Checked and Down agree. A toggle whose Down was
        // changed by hand therefore drops out of step and is left alone by later changes.
        bool IsCheckedLinked() const override {
            return TControlActionLink::IsCheckedLinked() && static_cast<TCustomAction*>(FAction)->Checked() == FToggle->Down;
        }
        // The test runs against the action's old value, so the action must call its links before
        // it stores the new one. With Checked and Down both false, SetChecked(true) finds them
        // equal and sets Down; had the action stored true first, they would differ and Down would
        // stay false.
        void SetChecked(bool Value) override {
            if (IsCheckedLinked()) FToggle->Down = Value;
        }
        void SetImageIndex(int Value) override {
            if (IsImageIndexLinked()) FToggle->ImageIndex = Value;
        }

    private:
        TToggle* FToggle;
    };
    // The caller owns the link; the link holds a plain pointer back to this toggle and must not
    // outlive it.
    std::unique_ptr<TControlActionLink> CreateActionLink() override { return std::make_unique<TLink>(this); }
    // The inherited part runs first, then the two fields it knows nothing of are filled.
    // GroupIndex is copied just when defaults are checked and it is still 0, so a group already
    // set survives; ImageIndex is overwritten each time.
    void ActionChange(TObject* Sender, bool CheckDefaults) override {
        TGraphicControl::ActionChange(Sender, CheckDefaults);
        if (auto* A = dynamic_cast<TCustomAction*>(Sender)) {
            if (CheckDefaults && GroupIndex == 0) GroupIndex = A->GroupIndex();
            ImageIndex = A->ImageIndex();
        }
    }
};

struct TActions : ::testing::Test {
    // Declared before List, whose initialiser passes it as the owner.
    std::unique_ptr<TComponent> Owner{new TComponent(nullptr)};
    TActionList* List = new TActionList(Owner.get());

    // Actions take their index from the order of these calls: the first one made in a test has
    // index 0, the next 1.
    TCustomAction* NewAction(const std::string& Caption) {
        auto* A = new TCustomAction(Owner.get());
        A->SetCaption(Caption);
        A->SetActionList(List);
        return A;
    }
};

TEST_F(TActions, ControlFollowsItsActionAndClickExecutesIt) {
    TCustomAction* Open = NewAction("Open");
    Open->SetHint("Opens a file");
    std::vector<TComponent*> Runs;
    Open->SetOnExecute([&](TObject* Sender) { Runs.push_back(static_cast<TBasicAction*>(Sender)->ActionComponent()); });
    auto* Button = new TToggle(Owner.get());
    Button->SetAction(Open);
    EXPECT_EQ(Button->Action(), Open);
    EXPECT_EQ(Button->Caption(), "Open");
    EXPECT_EQ(Button->Hint(), "Opens a file");

    // These changes come after SetAction, so they can reach the button through its link alone, not
    // through the copy made when the action was assigned.
    Open->SetCaption("Open...");
    Open->SetEnabled(false);
    Open->SetVisible(false);
    EXPECT_EQ(Button->Caption(), "Open...");
    EXPECT_FALSE(Button->Enabled());
    EXPECT_FALSE(Button->Visible());

    // A disabled action does not run; an enabled one runs with the clicked control as its
    // ActionComponent (only while it runs).
    Button->ClickNow();
    EXPECT_TRUE(Runs.empty());
    // The action is still disabled from above. The click has to run OnUpdate before it looks at
    // Enabled, or the handler would enable the action too late and Runs would stay empty.
    Open->OnUpdate = [](TObject* Sender) { static_cast<TCustomAction*>(Sender)->SetEnabled(true); };
    Button->ClickNow();
    EXPECT_EQ(Runs, std::vector<TComponent*>{Button});
    EXPECT_EQ(Open->ActionComponent(), nullptr);

    // A freed action leaves the control and its list.
    Open->Free();
    EXPECT_EQ(Button->Action(), nullptr);
    EXPECT_EQ(List->ActionCount(), 0);
    // With its action gone the button has nothing to execute, so the count stays at one.
    Button->ClickNow();
    EXPECT_EQ(Runs.size(), 1u);
}

TEST_F(TActions, CheckedGroupIndexAndImageIndexReachTheToggle) {
    TCustomAction* Left = NewAction("Left");
    TCustomAction* Right = NewAction("Right");
    TCustomAction* Other = NewAction("Other");
    // Other keeps its default group, so it must not react when these two exclude each other.
    for (TCustomAction* A : {Left, Right}) A->SetGroupIndex(3);
    auto* LeftButton = new TToggle(Owner.get());
    auto* RightButton = new TToggle(Owner.get());
    LeftButton->SetAction(Left);
    RightButton->SetAction(Right);
    EXPECT_EQ(LeftButton->GroupIndex, 0);  // taken only when defaults are checked (loading)

    // Checked first, so that the last expectation can show it survived the check of Right.
    Other->SetChecked(true);
    Left->SetChecked(true);
    EXPECT_TRUE(LeftButton->Down);
    Right->SetChecked(true);  // unchecks the rest of its group, not other groups
    EXPECT_FALSE(Left->Checked());
    // Left was unchecked by its group, not by a call here, and that path has to go through the
    // link as well.
    EXPECT_FALSE(LeftButton->Down);
    EXPECT_TRUE(RightButton->Down);
    EXPECT_TRUE(Other->Checked());

    Left->SetImageIndex(4);
    EXPECT_EQ(LeftButton->ImageIndex, 4);
}

TEST_F(TActions, ListFreesItsActionsAndForgetsFreedImages) {
    auto* Images = new TImageList(Owner.get());
    List->SetImages(Images);
    TCustomAction* A = NewAction("A");
    NewAction("B");
    EXPECT_EQ(List->Actions(1)->Caption(), "B");
    EXPECT_EQ(A->Index(), 0);
    // Two actions have indexes 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW(List->Actions(2), EListError);
    Images->Free();
    EXPECT_EQ(List->Images(), nullptr);

    auto* Button = new TToggle(Owner.get());
    Button->SetAction(A);
    // Images is already freed, so the owner holds the list, A, B and the button: 4 now, and 1 once
    // the list has taken itself and its two actions away.
    const int Before = Owner->ComponentCount();
    List->Free();
    EXPECT_EQ(Owner->ComponentCount(), Before - 3);
    EXPECT_EQ(Button->Action(), nullptr);
}

TEST_F(TActions, MenuItemFollowsEveryPropertyOfItsAction) {
    TCustomAction* Zoom = NewAction("&Zoom");
    Zoom->SetHint("Zooms the picture");
    Zoom->SetImageIndex(4);
    Zoom->SetShortCut(ShortCut('Z', {ssCtrl}));
    Zoom->SetGroupIndex(2);
    auto* Item = new TMenuItem(Owner.get());
    // What was set above is copied at this point; the changes further down test the link instead.
    Item->SetAction(Zoom);
    EXPECT_EQ(Item->Action(), Zoom);
    EXPECT_EQ(Item->Caption(), "&Zoom");
    EXPECT_EQ(Item->Hint(), "Zooms the picture");
    EXPECT_EQ(Item->ImageIndex(), 4);
    EXPECT_EQ(Item->GetShortCut(), ShortCut('Z', {ssCtrl}));
    EXPECT_EQ(Item->GroupIndex(), 2);

    Zoom->SetCaption("Zoom &In");
    Zoom->SetChecked(true);
    Zoom->SetEnabled(false);
    Zoom->SetVisible(false);
    Zoom->SetHint("Zooms in");
    Zoom->SetImageIndex(5);
    Zoom->SetShortCut(ShortCut(VK_ADD, {ssCtrl}));
    EXPECT_EQ(Item->Caption(), "Zoom &In");
    EXPECT_TRUE(Item->Checked());
    EXPECT_FALSE(Item->Enabled());
    EXPECT_FALSE(Item->Visible());
    EXPECT_EQ(Item->Hint(), "Zooms in");
    EXPECT_EQ(Item->ImageIndex(), 5);
    EXPECT_EQ(Item->GetShortCut(), ShortCut(VK_ADD, {ssCtrl}));
}

TEST_F(TActions, MenuItemClickExecutesTheActionAndAFreedActionLeavesTheItem) {
    TCustomAction* Fit = NewAction("Fit");
    TCustomAction* Full = NewAction("Full");
    Fit->SetGroupIndex(1);
    Full->SetGroupIndex(1);
    std::vector<TComponent*> Runs;
    Fit->SetOnExecute([&](TObject* Sender) {
        Runs.push_back(static_cast<TBasicAction*>(Sender)->ActionComponent());
        // The handler does the checking itself, which then unchecks Full through their common
        // group 1.
        static_cast<TCustomAction*>(Sender)->SetChecked(true);
    });
    auto* FitItem = new TMenuItem(Owner.get());
    auto* FullItem = new TMenuItem(Owner.get());
    FitItem->SetAction(Fit);
    FullItem->SetAction(Full);
    // Gives the click something to uncheck.
    Full->SetChecked(true);
    EXPECT_TRUE(FullItem->Checked());

    // The click runs the action on behalf of the item; checking it unchecks the other of its group.
    FitItem->Click();
    EXPECT_EQ(Runs, std::vector<TComponent*>{FitItem});
    EXPECT_TRUE(FitItem->Checked());
    EXPECT_FALSE(FullItem->Checked());

    // A disabled action does not run.
    Fit->SetEnabled(false);
    FitItem->Click();
    EXPECT_EQ(Runs.size(), 1u);

    Fit->Free();
    EXPECT_EQ(FitItem->Action(), nullptr);
    // Clicking an item whose action is gone must neither crash nor reach the old handler.
    FitItem->Click();
    EXPECT_EQ(Runs.size(), 1u);
}

} // namespace
