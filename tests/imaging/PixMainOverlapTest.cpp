#include "ImagingTestSupport.h"

#include "platform/win/Window.h"

#include <gtest/gtest.h>

namespace {

struct TOverlapImage : TPixImage {
    using TPixImage::TPixImage;
    using TPixImage::OverlapsTransparentAbove;
    using TPixImage::OverlapsTransparentChild;
    using TPixImage::RedrawOverlapping;
};

template <class T>
T* Place(TWinControl* Parent, int32_t Left, int32_t Top, int32_t Width, int32_t Height, bool Transparent = false) {
    auto* C = new T(Parent);
    C->SetParent(Parent);
    C->SetBounds(Left, Top, Width, Height);
    if (Transparent) C->SetTransparent(true);
    C->HandleNeeded();
    return C;
}

}  // namespace

TEST(PixMainOverlap, TransparentWindowsAboveAreFoundByIdentity) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 400, 300);
    // Bottom to top: an unnamed control, a transparent one over its right half, and the
    // unnamed control asked. None has a name, so a search by name would take the first.
    Place<TOverlapImage>(&Form, 0, 0, 100, 100);
    Place<TOverlapImage>(&Form, 50, 0, 100, 100, true);
    auto* Asked = Place<TOverlapImage>(&Form, 0, 0, 100, 100);
    Form.Show();
    EXPECT_FALSE(Asked->OverlapsTransparentAbove(TRect(0, 0, 100, 100)))
        << "the transparent window lies below the control";

    auto* Top = Place<TOverlapImage>(&Form, 60, 0, 40, 40, true);
    EXPECT_TRUE(Asked->OverlapsTransparentAbove(TRect(60, 0, 100, 40)));
    EXPECT_FALSE(Asked->OverlapsTransparentAbove(TRect(0, 50, 50, 100))) << "away from it";
    EXPECT_TRUE(Top->OverlapsTransparentAbove(TRect(0, 0, 10, 10))) << "the control itself counts first";
    EXPECT_EQ(Asked->RedrawOverlapping(1 | 2 | 4 | 8, nullptr, 0), PIX_SUCCESS);
}

TEST(PixMainOverlap, TransparentImageChildren) {
    TImageOnForm F(200, 200);
    auto* Host = new TOverlapImage(F.Form.get());
    Host->SetParent(F.Form.get());
    Host->SetBounds(0, 0, 200, 200);
    Place<TOverlapImage>(Host, 10, 10, 50, 50, true);
    Place<TOverlapImage>(Host, 100, 100, 50, 50);
    EXPECT_TRUE(Host->OverlapsTransparentChild(TRect(0, 0, 20, 20)));
    EXPECT_FALSE(Host->OverlapsTransparentChild(TRect(100, 100, 200, 200))) << "only an opaque child there";
}
