#include "ImagingTestSupport.h"

#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class TOverlapImage : public TPixImage {
public:
    using TPixImage::RedrawOverlapping;
    using TPixImage::TPixImage;
};

// Three unnamed image controls on one spot of a form, Images[2] on top; paints counted.
struct TStack {
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    std::array<TOverlapImage*, 3> Images{};
    std::array<int, 3> Paints{};
    TStack() {
        Form->SetBounds(0, 0, 200, 200);
        for (size_t I = 0; I < Images.size(); ++I) {
            Images[I] = new TOverlapImage(Form.get());
            Images[I]->SetParent(Form.get());
            Images[I]->SetBounds(10, 10, 60, 60);
            Images[I]->OnPaint = [this, I](TObject*) { ++Paints[I]; };
        }
        Form->Show();
        for (TOverlapImage* Image : Images)
            UpdateWindow(Image->Handle());
        Paints = {};
    }
};

} // namespace

TEST(PixMainOverlap, TheControlIsFoundAmongItsSiblingsByItselfNotByItsName) {
    TStack S;
    ASSERT_EQ(S.Images[0]->Name(), S.Images[1]->Name());
    const TRect Area(0, 0, 20, 20);
    EXPECT_EQ(S.Images[1]->RedrawOverlapping(1, &Area, 0), 1);
    // Only the window above the middle control is redrawn; a look-up by the shared (empty) name
    // would start from the bottom one and redraw the middle one too.
    EXPECT_EQ(S.Paints[2], 1);
    EXPECT_EQ(S.Paints[1], 0);
    EXPECT_EQ(S.Paints[0], 0);
}
