// Work kept from a modal window and a menu: it waits until they have closed and the work their
// closing started is done, then runs from the event loop, in order.
#include "platform/win/Menu.h"
#include "ui/Form.h"
#include "ui/OutsideModal.h"

#include "../support/RunEvents.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

TEST(OutsideModal, WorkWaitsUntilAModalFormHasClosedAndRunsInOrder) {
    std::unique_ptr<TForm> Dialog(new TForm(nullptr));
    std::vector<int> Ran;
    bool ModalSeen = false;
    size_t RanWhileUp = 0, RanWhenClosed = 0;
    Dialog->OnShow = [&](TObject*) {
        QTimer::singleShot(0, [&] {
            ModalSeen = SomethingModalIsUp();
            RunOutsideModal([&] { Ran.push_back(1); });
            RunOutsideModal([&] { Ran.push_back(2); });
            RunEventsFor(100);
            RanWhileUp = Ran.size();
            Dialog->SetModalResult(mrOk);
        });
    };
    EXPECT_EQ(Dialog->ShowModal(), mrOk);
    // The work that follows the dialog's closing comes first.
    RanWhenClosed = Ran.size();
    EXPECT_TRUE(ModalSeen);
    EXPECT_EQ(RanWhileUp, 0u);
    EXPECT_EQ(RanWhenClosed, 0u);
    EXPECT_FALSE(SomethingModalIsUp());
    RunEventsFor(5000, [&] { return Ran.size() == 2; });
    EXPECT_EQ(Ran, (std::vector<int>{1, 2}));
}

TEST(OutsideModal, WorkWaitsUntilAMenuLoopHasEnded) {
    std::unique_ptr<TForm> Owner(new TForm(nullptr));
    Owner->Show();
    HMENU Menu = CreatePopupMenu();
    MENUITEMINFO Item;
    Item.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE;
    Item.wID = 1;
    Item.dwTypeData = "&Alpha";
    ASSERT_TRUE(InsertMenuItem(Menu, 0, 1, Item));
    int Ran = 0, RanWhileUp = -1;
    bool ModalSeen = false;
    QTimer::singleShot(0, [&] {
        ModalSeen = SomethingModalIsUp();
        RunOutsideModal([&] { ++Ran; });
        RunEventsFor(100);
        RanWhileUp = Ran;
        EndMenu();
    });
    TrackPopupMenu(Menu, TPM_RETURNCMD, 100, 50, Owner->Handle());
    DestroyMenu(Menu);
    EXPECT_TRUE(ModalSeen);
    EXPECT_EQ(RanWhileUp, 0);
    RunEventsFor(5000, [&] { return Ran > 0; });
    EXPECT_EQ(Ran, 1);
}

// With nothing modal up the work runs from the loop, not inside the call that handed it over.
TEST(OutsideModal, WithNothingModalWorkRunsFromTheLoop) {
    int Ran = 0;
    RunOutsideModal([&] { ++Ran; });
    EXPECT_EQ(Ran, 0);
    RunEventsFor(5000, [&] { return Ran > 0; });
    EXPECT_EQ(Ran, 1);
}

}  // namespace
