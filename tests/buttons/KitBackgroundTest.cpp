// Finding the background behind a transparent control: a provider component on the form, or a
// parent that offers the interface.
#include "buttons/KitBackground.h"

#include "ui/Control.h"
#include "ui/Forms.h"
#include "ui/GraphicsBitmap.h"
#include "ui/WinControl.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers the interface from plain fields.
template <class TBase>
class TBackgroundOf : public TBase, public IKitBackground {
public:
    using TBase::TBase;
    TBitmap* Bitmap = nullptr;
    // The defaults describe a transparent control with a background, so a test switches off just
    // the one answer it is about.
    bool Has = true;
    bool Transparent = true;
    TPoint Shift{0, 0};

    TBitmap* BackgroundBitmap() override { return Bitmap; }
    bool HasBackground() override { return Has; }
    bool PaintBackground(TCanvas*, const TRect&, const TPoint&) override { return false; }
    bool IsTransparent() override { return Transparent; }
    // Shift stands for the provider's own offset. It is added to the point passed in, so a result
    // shows whether the provider was asked and with which point.
    TPoint BackgroundOrigin(const TPoint& P) override { return {P.X + Shift.X, P.Y + Shift.Y}; }
    HPALETTE BackgroundPalette() override { return 0; }
    void BackgroundChanged() override {}
};

using TProvider = TBackgroundOf<TComponent>;
using TTransparentControl = TBackgroundOf<TGraphicControl>;
using TBackgroundParent = TBackgroundOf<TCustomControl>;

struct TBackgroundFixture : testing::Test {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TBitmap First, Second;

    TTransparentControl* PlaceOn(TWinControl* Parent) {
        // The form owns the control and frees it; Parent only decides where it sits, and with that
        // which background lies behind it.
        auto* Control = new TTransparentControl(Form.get());
        Control->SetParent(Parent);
        Control->SetBounds(10, 20, 30, 30);
        return Control;
    }
};

TEST_F(TBackgroundFixture, NoProviderMeansNoBackgroundAndAnUnchangedPoint) {
    TTransparentControl* Control = PlaceOn(Form.get());
    EXPECT_FALSE(ParentHasBackground(Control));
    EXPECT_EQ(ParentBackgroundBitmap(Control), nullptr);
    // With nobody to ask, the point comes back as given: the control's own position of 10, 20 is
    // not added either.
    EXPECT_EQ(ParentBackgroundOrigin(Control, {1, 2}), TPoint(1, 2));
    EXPECT_EQ(ParentBackgroundPalette(Control), 0u);
}

TEST_F(TBackgroundFixture, TheFirstProviderInComponentOrderIsUsed) {
    TTransparentControl* Control = PlaceOn(Form.get());  // a control: skipped as a provider
    auto* A = new TProvider(Form.get());
    auto* B = new TProvider(Form.get());
    A->Bitmap = &First;
    B->Bitmap = &Second;
    IKitBackground* Found = nullptr;
    ASSERT_TRUE(FindBackgroundProvider(Form.get(), Found));
    // The cast is needed because the interface is a second base of the provider, so its address
    // differs from that of the component.
    EXPECT_EQ(Found, static_cast<IKitBackground*>(A));
    EXPECT_EQ(ParentBackgroundBitmap(Control), &First);
    EXPECT_TRUE(ParentHasBackground(Control));
    // The control stands at 10, 20 and the provider adds no shift: 1 + 10 = 11 and 2 + 20 = 22.
    EXPECT_EQ(ParentBackgroundOrigin(Control, {1, 2}), TPoint(11, 22));
    // B still offers a background, yet the answer turns false: the search stops at the first
    // provider and does not fall through to the next.
    A->Has = false;
    EXPECT_FALSE(ParentHasBackground(Control));
}

TEST_F(TBackgroundFixture, ParentWithTheInterfaceDecides) {
    auto* Parent = new TBackgroundParent(Form.get());
    Parent->SetParent(Form.get());
    Parent->Bitmap = &First;
    Parent->Shift = {100, 200};
    TTransparentControl* Control = PlaceOn(Parent);
    EXPECT_EQ(ParentBackgroundBitmap(Control), &First);
    EXPECT_TRUE(ParentHasBackground(Control));
    // The control's position and the parent's shift both count: 1 + 10 + 100 = 111 and 2 + 20 +
    // 200 = 222.
    EXPECT_EQ(ParentBackgroundOrigin(Control, {1, 2}), TPoint(111, 222));
    Control->Transparent = false;  // an opaque control has no background behind it
    EXPECT_FALSE(ParentHasBackground(Control));
}

TEST_F(TBackgroundFixture, ControlWithoutTheInterfaceHasNoBackground) {
    auto* Plain = new TGraphicControl(Form.get());
    Plain->SetParent(Form.get());
    (new TProvider(Form.get()))->Bitmap = &First;
    // The form does have a provider with a bitmap, so the control's lack of the interface is what
    // makes the answer false.
    EXPECT_FALSE(ParentHasBackground(Plain));
    EXPECT_FALSE(ParentHasBackground(nullptr));
    IKitBackground* Intf = nullptr;
    // A null component is a plain "no" here, as a null control is above, so callers need not test
    // for it first.
    EXPECT_FALSE(QueryComponentInterface<IKitBackground>(nullptr, Intf));
}

} // namespace
