/*
 * Checks ownership, notifications, naming, assignment, the loading flag and the class registry on
 * small component trees. TLogComponent makes otherwise invisible events comparable: destructions
 * go to the vector behind GLog, notifications to the component's own Seen list, so a test can
 * check a whole sequence, order included. Components made with new are mostly left to their owner,
 * which deletes them when it is destroyed itself.
 */
#include "ui/ClassRegistry.h"
#include "ui/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Null switches the destruction log off. It must be null again before the vector it points at goes
// out of scope, since later destructors would write to it.
std::vector<std::string>* GLog = nullptr;

// A component that logs its destruction and the notifications it receives, and keeps a
// reference to a partner cleared by free notification.
class TLogComponent : public TComponent {
public:
    // The name is set only after the TComponent constructor has received the owner, so whatever
    // that constructor triggers sees a component without a name.
    explicit TLogComponent(TComponent* AOwner, std::string ATag = {})
        : TComponent(AOwner), Label(std::move(ATag)) {
        SetName(Label);
    }
    // A derived destructor body runs before the base destructor, so an owner logs itself before
    // the components that its base part frees.
    ~TLogComponent() override {
        if (GLog) GLog->push_back("free " + Label);
    }
    const char* ClassName() const override { return "TLogComponent"; }
    // Registers this component with P, so that P's destruction reaches Notification below and
    // clears Partner. Null only empties the field.
    void SetPartner(TLogComponent* P) {
        Partner = P;
        if (P) P->FreeNotification(this);
    }
    std::string Label;
    TLogComponent* Partner = nullptr;
    std::vector<std::string> Seen;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // Only TComponent's part is certain here: a component being destroyed reports itself.
        Seen.push_back((Operation == opInsert ? "insert " : "remove ") + AComponent->Name());
        if (Operation == opRemove && AComponent == Partner) Partner = nullptr;
    }
};

class TOther : public TPersistent {
public:
    const char* ClassName() const override { return "TOther"; }
};

} // namespace

TEST(Component, OwnerFreesOwnedInReverseOrderOfCreation) {
    std::vector<std::string> Log;
    GLog = &Log;
    {
        auto* Root = new TLogComponent(nullptr, "root");
        new TLogComponent(Root, "a");
        auto* B = new TLogComponent(Root, "b");
        new TLogComponent(B, "b1");
        new TLogComponent(Root, "c");
        // The count is 3, not 4, because b1 belongs to b and not to the root.
        EXPECT_EQ(Root->ComponentCount(), 3);
        EXPECT_EQ(Root->Components(1), B);
        EXPECT_EQ(B->Owner(), Root);
        delete Root;
    }
    // Log dies at the end of the test, so the global pointer must let go of it first.
    GLog = nullptr;
    EXPECT_EQ(Log, (std::vector<std::string>{"free root", "free c", "free b", "free b1", "free a"}));
}

TEST(Component, OwnerHearsInsertAndRemove) {
    TLogComponent Root(nullptr, "root");
    // Both start without an owner but already named, so the later InsertComponent calls are
    // reported with full names.
    auto* A = new TLogComponent(nullptr, "a");
    auto* B = new TLogComponent(nullptr, "b");
    Root.InsertComponent(A);
    Root.InsertComponent(B);
    delete A;
    EXPECT_EQ(Root.Seen, (std::vector<std::string>{"insert a", "insert b", "remove a"}));
    // The sibling hears about the removal too.
    EXPECT_EQ(B->Seen, (std::vector<std::string>{"remove a"}));
    EXPECT_EQ(Root.ComponentCount(), 1);
}

TEST(Component, ASiblingFreedByAnEarlierNotificationHearsNothingMore) {
    // Told of a removal, the first one frees the last one.
    class TFreeing : public TLogComponent {
    public:
        using TLogComponent::TLogComponent;
        TComponent* Victim = nullptr;

    protected:
        void Notification(TComponent* AComponent, TOperation Operation) override {
            TLogComponent::Notification(AComponent, Operation);
            // Victim is emptied before Free runs, because freeing it notifies this same object
            // again; the nested call then finds null and does not free twice.
            if (Operation == opRemove && Victim && AComponent != Victim) std::exchange(Victim, nullptr)->Free();
        }
    };
    TLogComponent Root(nullptr, "root");
    auto* First = new TFreeing(&Root, "first");
    auto* Gone = new TLogComponent(&Root, "gone");
    auto* Middle = new TLogComponent(&Root, "middle");
    First->Victim = new TLogComponent(&Root, "last");
    // Drops the entries collected while the tree was being built, leaving only those caused by the
    // Free below.
    First->Seen.clear();
    Middle->Seen.clear();
    // The last one, freed meanwhile, is not told of the first removal (the sanitizer would
    // report the use of freed memory).
    Gone->Free();
    EXPECT_EQ(Root.ComponentCount(), 2);
    EXPECT_EQ(First->Seen, (std::vector<std::string>{"remove gone", "remove last"}));
    // The order differs from the first one's: the nested removal of "last" runs to its end before
    // the outer round, still busy with "gone", gets to the middle one.
    EXPECT_EQ(Middle->Seen, (std::vector<std::string>{"remove last", "remove gone"}));
}

TEST(Component, FreeNotificationClearsReferencesBothWays) {
    TLogComponent FormA(nullptr, "formA");
    TLogComponent FormB(nullptr, "formB");
    auto* X = new TLogComponent(&FormA, "x");
    auto* Y = new TLogComponent(&FormB, "y");
    X->SetPartner(Y);
    Y->SetPartner(X);
    delete Y; // across owners: X is told
    EXPECT_EQ(X->Partner, nullptr);
    auto* Z = new TLogComponent(&FormB, "z");
    Z->SetPartner(X); // Z watches X; X is also told when Z goes
    delete Z;
    EXPECT_EQ(X->Seen.back(), "remove z");
    X->SetPartner(new TLogComponent(&FormB, "w"));
    TLogComponent* W = X->Partner;
    // One call on X ends the link, although it was W that X had registered with.
    X->RemoveFreeNotification(W);
    X->Seen.clear();
    delete W;
    EXPECT_EQ(X->Partner, W); // no longer told
    EXPECT_TRUE(X->Seen.empty());
}

TEST(Component, NamesAreIdentifiersUniqueUnderTheOwner) {
    struct Case {
        const char* Ident;
        bool Valid;
    };
    for (const Case& C :
         {Case{"Button1", true}, Case{"_x", true}, Case{"a_b9", true}, Case{"", false}, Case{"1abc", false},
          Case{"a b", false}, Case{"a-b", false}, Case{"\xc3\xa9", false}})
        EXPECT_EQ(IsValidIdent(C.Ident), C.Valid) << C.Ident;

    TComponent Root(nullptr);
    auto* A = new TComponent(&Root);
    A->SetName("Edit1");
    auto* B = new TComponent(&Root);
    try {
        // Uniqueness ignores case, so EDIT1 clashes with Edit1; the message shows the refused
        // spelling.
        B->SetName("EDIT1");
        FAIL() << "duplicate accepted";
    } catch (const EComponentError& E) {
        EXPECT_STREQ(E.what(), "A component named EDIT1 already exists");
    }
    EXPECT_THROW(B->SetName("9x"), EComponentError);
    B->SetName("Edit2");
    EXPECT_EQ(Root.FindComponent("edit2"), B);
    A->SetName("edit1"); // a change of case only is allowed
    EXPECT_EQ(A->Name(), "edit1");
    // Inserting a component whose name is taken fails and leaves it where it was.
    TComponent Other(nullptr);
    auto* C = new TComponent(&Other);
    C->SetName("Edit2");
    EXPECT_THROW(Root.InsertComponent(C), EComponentError);
    // After the failed insertion C belongs to neither Root nor Other, so the test has to delete it
    // itself.
    EXPECT_EQ(C->Owner(), nullptr);
    delete C;
}

TEST(Component, AssignUnsupportedNamesBothClasses) {
    TComponent A(nullptr);
    TOther O;
    try {
        A.Assign(&O);
        FAIL();
    } catch (const EConvertError& E) {
        EXPECT_STREQ(E.what(), "Cannot assign a TOther to a TComponent");
    }
    // A null source raises the same exception type as an unsupported class.
    EXPECT_THROW(A.Assign(nullptr), EConvertError);
}

TEST(Component, StateAndLoadingBracket) {
    TComponent Root(nullptr);
    auto* A = new TComponent(&Root);
    EXPECT_FALSE(Root.HasState(csDesigning));
    Root.BeginLoading();
    // The flag set on the root reaches the components it owns, and EndLoading takes it from both.
    EXPECT_TRUE(A->HasState(csLoading));
    Root.EndLoading();
    EXPECT_FALSE(A->HasState(csLoading));
    EXPECT_FALSE(Root.HasState(csLoading));
}

TEST(ClassRegistry, RegisterFindGet) {
    RegisterClass<TLogComponent>("TLogComponent");
    // Lookup ignores case, while Name keeps the registered spelling.
    TPersistentClass C = FindClass("tlogcomponent");
    ASSERT_TRUE(C);
    EXPECT_EQ(C.Name, "TLogComponent");
    TComponent Owner(nullptr);
    TPersistent* Made = C.Create(&Owner);
    EXPECT_EQ(static_cast<TComponent*>(Made)->Owner(), &Owner);
    // GetClass answers an unknown name with an empty result, where FindClass throws.
    EXPECT_FALSE(GetClass("TNoSuchClass"));
    try {
        FindClass("TNoSuchClass");
        FAIL();
    } catch (const EClassNotFound& E) {
        EXPECT_STREQ(E.what(), "Class TNoSuchClass not found");
    }
}
