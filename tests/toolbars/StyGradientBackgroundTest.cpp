// The gradient background: defaults, one notification per write, silent assignment.
#include "toolbars/StyGradientBackground.h"

#include "ui/Component.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace StyToolBar;

namespace {

// A gradient background that counts its notifications.
struct TCountedGradient {
    // The handler installed in the constructor captures this, so the struct has to stay where it
    // was built: a handler carried over to a copy would go on recording into the first object.
    TGradientBackground G;
    // Senders are kept instead of a plain count, so a test can check both how often OnChange ran
    // and which object it named.
    std::vector<TObject*> Senders;
    TCountedGradient() {
        G.OnChange = [this](TObject* Sender) { Senders.push_back(Sender); };
    }
};

}  // namespace

TEST(TGradientBackground, Defaults) {
    TGradientBackground G;
    EXPECT_EQ(G.Color(), clWhite);
    EXPECT_EQ(G.ColorTo(), clBtnFace);
    EXPECT_EQ(G.Direction(), gdHorizontal);
    EXPECT_EQ(G.Steps(), 64);
    EXPECT_FALSE(G.OnChange);
}

TEST(TGradientBackground, EveryWriteNotifiesOnceEvenWithTheSameValue) {
    // The writes come in pairs: the first puts back the value already held, the second stores a
    // different one.
    const std::function<void(TGradientBackground&)> Writes[] = {
        [](TGradientBackground& G) { G.SetColor(G.Color()); },
        [](TGradientBackground& G) { G.SetColor(0x123456); },
        [](TGradientBackground& G) { G.SetColorTo(G.ColorTo()); },
        [](TGradientBackground& G) { G.SetColorTo(clNone); },
        [](TGradientBackground& G) { G.SetDirection(G.Direction()); },
        [](TGradientBackground& G) { G.SetDirection(gdVertical); },
        [](TGradientBackground& G) { G.SetSteps(G.Steps()); },
        [](TGradientBackground& G) { G.SetSteps(-5); },
    };
    for (size_t I = 0; I < std::size(Writes); ++I) {
        SCOPED_TRACE(I);
        // A fresh gradient for each write means it starts from the defaults and the one
        // notification can only come from that write.
        TCountedGradient C;
        Writes[I](C.G);
        // This has to stop the test, since the next line reads Senders[0], which doesn't exist
        // when nothing was reported.
        ASSERT_EQ(C.Senders.size(), 1u);
        EXPECT_EQ(C.Senders[0], &C.G);
    }
}

TEST(TGradientBackground, WritersStoreAnyValueUnchecked) {
    TCountedGradient C;
    C.G.SetColor(clBtnShadow);
    C.G.SetColorTo(clNone);
    C.G.SetDirection(gdVertical);
    // Zero is stored as given, like the -5 above, so code that reads Steps can't count on a
    // positive number.
    C.G.SetSteps(0);
    EXPECT_EQ(C.Senders.size(), 4u);
    EXPECT_EQ(C.G.Color(), clBtnShadow);
    EXPECT_EQ(C.G.ColorTo(), clNone);
    EXPECT_EQ(C.G.Direction(), gdVertical);
    EXPECT_EQ(C.G.Steps(), 0);
}

TEST(TGradientBackground, AssignCopiesSilentlyAndIgnoresOtherSources) {
    TGradientBackground Source;
    Source.SetColor(0x010203);
    Source.SetColorTo(0x040506);
    Source.SetDirection(gdVertical);
    Source.SetSteps(128);
    TCountedGradient C;
    // Assign changes all four values without running OnChange, so an owner that must react to the
    // copy has to do so itself.
    C.G.Assign(&Source);
    EXPECT_TRUE(C.Senders.empty());
    EXPECT_EQ(C.G.Color(), 0x010203);
    EXPECT_EQ(C.G.ColorTo(), 0x040506);
    EXPECT_EQ(C.G.Direction(), gdVertical);
    EXPECT_EQ(C.G.Steps(), 128);

    TCountedGradient D;
    // A source of another class and a null source are both passed over: nothing is thrown, nothing
    // is reported and the four defaults stay in place.
    TComponent Unrelated(nullptr);
    EXPECT_NO_THROW(D.G.Assign(nullptr));
    EXPECT_NO_THROW(D.G.Assign(&Unrelated));
    EXPECT_TRUE(D.Senders.empty());
    EXPECT_EQ(D.G.Color(), clWhite);
    EXPECT_EQ(D.G.ColorTo(), clBtnFace);
    EXPECT_EQ(D.G.Direction(), gdHorizontal);
    EXPECT_EQ(D.G.Steps(), 64);
}
