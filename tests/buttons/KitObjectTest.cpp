// The hold flag of property objects and non-visual components: a flag, not a counter, and a
// change made while holding is dropped, not queued.
#include "buttons/KitComponent.h"
#include "buttons/KitSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Runs scripted sequences of begin, change and end steps against a settings object and a plain
// component, and compares how often OnChange fired with the expected count. One case table serves
// both, so the two classes are held to the same rules. The remaining tests check that setters
// notify only on a new value, that Assign copies within one class and raises across classes, and
// that the classes can be created by name.
enum class TStep { Begin, Change, EndQuiet, EndNotify };

struct THoldCase {
    const char* Name;
    std::vector<TStep> Steps;
    int Fired;
};

// Two rows tell a flag from a counter. With Begin, Begin, EndQuiet, Change a counter would still
// stand at 1 and give 0, while the flag is already clear and the change fires once. In the last
// row the closing EndQuiet adds nothing to that 1.
const THoldCase HoldCases[] = {
    {"ChangeWithoutHoldFires", {TStep::Change}, 1},
    {"HeldChangesThenEndNotifyFireOnce", {TStep::Begin, TStep::Change, TStep::Change, TStep::EndNotify}, 1},
    {"HeldChangeIsDroppedByEndQuiet", {TStep::Begin, TStep::Change, TStep::EndQuiet}, 0},
    {"TwoBeginsOneEndReleasesCompletely", {TStep::Begin, TStep::Begin, TStep::EndQuiet, TStep::Change}, 1},
    {"EndNotifyWithoutBeginFiresOnce", {TStep::EndNotify}, 1},
    {"InnerEndReleasesNestedHold", {TStep::Begin, TStep::Begin, TStep::EndQuiet, TStep::Change, TStep::EndQuiet}, 1},
};

// Runs the steps on an object with BeginChange/EndChange/NotifyChange and counts OnChange.
template <class T>
int RunSteps(T& Target, const std::vector<TStep>& Steps, const std::function<void()>& Change) {
    int Fired = 0;
    // The handler holds Fired by reference, so Target must not notify after this function has
    // returned.
    Target.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &Target);
        ++Fired;
    };
    for (TStep Step : Steps) {
        switch (Step) {
        case TStep::Begin: Target.BeginChange(); break;
        case TStep::Change: Change(); break;
        case TStep::EndQuiet: Target.EndChange(false); break;
        case TStep::EndNotify: Target.EndChange(true); break;
        }
    }
    return Fired;
}

TEST(KitHold, PropertyObjectFollowsTheHoldFlag) {
    for (const auto& Case : HoldCases) {
        TKitCtlSettings Settings;
        // Toggling gives each Change step a new value; writing the same value twice would not
        // notify and would spoil the counts.
        const int Fired = RunSteps(Settings, Case.Steps, [&] { Settings.SetTransparent(!Settings.Transparent()); });
        EXPECT_EQ(Fired, Case.Fired) << Case.Name;
    }
}

TEST(KitHold, ComponentFollowsTheHoldFlag) {
    for (const auto& Case : HoldCases) {
        TKitCustomComponent Component(nullptr);
        const int Fired = RunSteps(Component, Case.Steps, [&] { Component.NotifyChange(); });
        EXPECT_EQ(Fired, Case.Fired) << Case.Name;
    }
}

TEST(KitHold, SubObjectChangeReachesTheOwner) {
    TKitColorObject Inner;
    TKitCtlSettings Owner;
    // The link between inner object and owner is made by hand here: the inner OnChange calls
    // SubObjectChanged, which raises the owner's own OnChange.
    Inner.OnChange = [&](TObject* Sender) { Owner.SubObjectChanged(Sender); };
    int Fired = 0;
    Owner.OnChange = [&](TObject*) { ++Fired; };
    Inner.SetColor(clRed);
    EXPECT_EQ(Fired, 1);
}

TEST(KitSettings, WritersNotifyOnlyOnANewValue) {
    TKitColorObject Color;
    TKitCtlSettings Ctl;
    int Fired = 0;
    Color.OnChange = Ctl.OnChange = [&](TObject*) { ++Fired; };
    // These three writes repeat the values the objects start with, so the count stays 0.
    Color.SetColor(clBtnFace);
    Ctl.SetCtlXP(true);
    Ctl.SetTransparent(false);
    EXPECT_EQ(Fired, 0);
    Color.SetColor(clRed);
    Ctl.SetCtlXP(false);
    EXPECT_EQ(Fired, 2);
}

TEST(KitSettings, DescriptionTexts) {
    TKitColorObject Color;
    EXPECT_EQ(Color.DescriptionText(), "clBtnFace");
    // A colour without a name is shown as a dollar sign and eight hex digits, padded with zeros.
    Color.SetColor(0x123456);
    EXPECT_EQ(Color.DescriptionText(), "$00123456");
    TKitCtlSettings Ctl;
    EXPECT_EQ(Ctl.DescriptionText(), "Transp.: False, CtlXP: True");
    Ctl.SetTransparent(true);
    Ctl.SetCtlXP(false);
    EXPECT_EQ(Ctl.DescriptionText(), "Transp.: True, CtlXP: False");
}

TEST(KitSettings, AssignCopiesAndNotifiesAndRefusesOtherClasses) {
    TKitCtlSettings Source, Dest;
    Source.SetTransparent(true);
    Source.SetCtlXP(false);
    int Fired = 0;
    Dest.OnChange = [&](TObject*) { ++Fired; };
    Dest.Assign(&Source);
    EXPECT_TRUE(Dest.Transparent());
    EXPECT_FALSE(Dest.CtlXP());
    // Two properties changed, yet Assign notifies once for the whole copy.
    EXPECT_EQ(Fired, 1);

    TKitColorObject Color;
    Color.SetColor(clRed);
    TKitColorObject Copy;
    Copy.Assign(&Color);
    EXPECT_EQ(Copy.Color(), clRed);
    EXPECT_THROW(Copy.Assign(&Source), EConvertError);
    EXPECT_THROW(Dest.Assign(&Color), EConvertError);
}

} // namespace

#include "ui/ClassRegistry.h"

TEST(KitSettings, SettingObjectsAreKnownToComponentStreams) {
    for (const char* Name : {"TKitColorObject", "TKitCtlSettings", "TFont"}) {
        TPersistentClass Class = GetClass(Name);
        ASSERT_TRUE(Class) << Name;
        // Made without an owner, so the unique_ptr is the one that frees it.
        std::unique_ptr<TPersistent> Made(Class.Create(nullptr));
        EXPECT_STREQ(Made->ClassName(), Name);
    }
}
