// Change links: registration, notification order, loading, and both sides going away.
#include "buttons/KitChangeLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Records who was notified, and in what order, by letting each handler append its letter to the
// shared Log; "CBA" means controller, then B, then A. The controller's and A's handlers also check
// that Sender is the controller. The controller sits in a unique_ptr so that a test can destroy it
// while the links live. Members are destroyed in reverse order, so at teardown the links go first,
// while the controller still exists.
struct TLinkFixture : testing::Test {
    std::unique_ptr<TKitBaseController> Controller = std::make_unique<TKitBaseController>(nullptr);
    std::string Log;
    TKitChangeLink A, B;

    void SetUp() override {
        Controller->OnChange = [&](TObject* Sender) {
            EXPECT_EQ(Sender, Controller.get());
            Log += "C";
        };
        A.OnChange = [&](TObject* Sender) {
            EXPECT_EQ(Sender, Controller.get());
            Log += "A";
        };
        B.OnChange = [&](TObject*) { Log += "B"; };
    }
};

TEST_F(TLinkFixture, ChangeNotifiesItselfThenLinksInRegistrationOrder) {
    Controller->RegisterLink(&B);
    Controller->RegisterLink(&A);
    Controller->NotifyChange();
    EXPECT_EQ(Log, "CBA");
}

TEST_F(TLinkFixture, NothingWhileLoadingOrHeld) {
    Controller->RegisterLink(&A);
    Controller->BeginLoading();
    Controller->NotifyChange();
    EXPECT_EQ(Log, "");
    Controller->EndLoading();
    Controller->BeginChange();
    Controller->NotifyChange();
    // This check also covers EndLoading above: a change reported while loading is dropped, not
    // delivered later.
    EXPECT_EQ(Log, "");
    // The held change comes out here, once: one C and one A.
    Controller->EndChange(true);
    EXPECT_EQ(Log, "CA");
}

TEST_F(TLinkFixture, DestroyingTheControllerClearsEveryLink) {
    Controller->RegisterLink(&A);
    Controller->RegisterLink(&B);
    Controller.reset();
    EXPECT_EQ(A.Controller(), nullptr);
    EXPECT_EQ(B.Controller(), nullptr);
}

TEST_F(TLinkFixture, DestroyingALinkRemovesIt) {
    Controller->RegisterLink(&A);
    {
        TKitChangeLink Gone;
        Controller->RegisterLink(&Gone);
        EXPECT_EQ(Controller->Clients().size(), 2u);
    }
    ASSERT_EQ(Controller->Clients().size(), 1u);
    EXPECT_EQ(Controller->Clients()[0], &A);
    Controller->NotifyChange();
    EXPECT_EQ(Log, "CA");
}

TEST_F(TLinkFixture, ALinkRegisteredTwiceIsListedOnceAndLeavesCleanly) {
    auto Twice = std::make_unique<TKitChangeLink>();
    Controller->RegisterLink(Twice.get());
    Controller->RegisterLink(Twice.get());
    EXPECT_EQ(Controller->Clients().size(), 1u);
    Twice.reset();  // the controller must not keep a pointer to it
    EXPECT_TRUE(Controller->Clients().empty());
    Controller->NotifyChange();
    EXPECT_EQ(Log, "C");
}

TEST_F(TLinkFixture, ALinkMovedToAnotherControllerLeavesTheFirst) {
    // Other is local, so it is destroyed before the fixture's A, while A is still registered with
    // it.
    TKitBaseController Other(nullptr);
    Controller->RegisterLink(&A);
    Other.RegisterLink(&A);
    EXPECT_TRUE(Controller->Clients().empty());
    EXPECT_EQ(A.Controller(), &Other);
}

TEST_F(TLinkFixture, ALinkHandlerThatUnregistersAnotherLinkIsSafe) {
    Controller->RegisterLink(&A);
    auto Later = std::make_unique<TKitChangeLink>();
    Controller->RegisterLink(Later.get());
    // A was registered first, so its handler destroys Later while the controller is still working
    // through its links and has not yet reached it. This handler replaces the fixture's, so A
    // writes nothing to Log here.
    A.OnChange = [&](TObject*) { Later.reset(); };
    Controller->NotifyChange();
    EXPECT_EQ(Controller->Clients().size(), 1u);
}

} // namespace
