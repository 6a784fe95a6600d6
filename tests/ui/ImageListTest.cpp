// Image lists: adding strips, masks and mask colours, replacing, deleting with overlay slots
// following their images, drawing (normal, selected blend, overlay, mask) checked by pixels,
// and sharing between views with change links and free notification.
#include "ui/ComCtrlsListView.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/ImgList.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace ImageListTestData {

// A bitmap W × H whose columns are filled in blocks of Block pixels with Colours in turn.
std::unique_ptr<TBitmap> Strip(int W, int H, int Block, std::initializer_list<TColor> Colours) {
    auto B = std::make_unique<TBitmap>(W, H);
    int X = 0;
    for (TColor C : Colours) {
        B->Canvas()->Brush()->SetColor(C);
        B->Canvas()->FillRect(TRect{X, 0, X + Block, H});
        X += Block;
    }
    return B;
}

// A white 16 × 16 canvas to draw on, and its pixel at (X, Y).
struct TTarget {
    TBitmap Bmp{16, 16};
    TTarget() {
        Bmp.Canvas()->Brush()->SetColor(clWhite);
        Bmp.Canvas()->FillRect(TRect{0, 0, 16, 16});
    }
    TColor At(int X, int Y) { return Bmp.Canvas()->Pixels(X, Y); }
};

} // namespace ImageListTestData

using ImageListTestData::Strip;
using ImageListTestData::TTarget;

TEST(ImageList, AddCutsStripsAndMasksMakeTransparentPixels) {
    TImageList List(16, 16);
    auto Three = Strip(48, 16, 16, {clRed, clLime, clBlue});
    EXPECT_EQ(List.Add(Three.get(), nullptr), 0);
    EXPECT_EQ(List.Count(), 3);
    // A mask: white columns 0..7 transparent.
    auto Mask = Strip(16, 16, 8, {clWhite, clBlack});
    auto Red = Strip(16, 16, 16, {clRed});
    EXPECT_EQ(List.Add(Red.get(), Mask.get()), 3);
    // A mask colour: the lime half transparent.
    auto Half = Strip(16, 16, 8, {clLime, clBlue});
    EXPECT_EQ(List.AddMasked(Half.get(), clLime), 4);
    // clDefault takes the bottom-left pixel's colour.
    EXPECT_EQ(List.AddMasked(Half.get(), clDefault), 5);
    EXPECT_EQ(List.Add(nullptr, nullptr), -1);

    struct TCase {
        int Index;
        int X;
        TColor Expected;
    };
    const TCase Cases[] = {{0, 5, clRed},  {1, 5, clLime},  {2, 5, clBlue},  {3, 2, clWhite},
                           {3, 12, clRed}, {4, 2, clWhite}, {4, 12, clBlue}, {5, 2, clWhite}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Index);
        TTarget T;
        List.Draw(T.Bmp.Canvas(), 0, 0, C.Index);
        EXPECT_EQ(T.At(C.X, 8), C.Expected);
    }
    // The mask draw: black where the image shows, white where it is transparent.
    TTarget M;
    List.Draw(M.Bmp.Canvas(), 0, 0, 3, dsNormal, itMask);
    EXPECT_EQ(M.At(2, 8), clWhite);
    EXPECT_EQ(M.At(12, 8), clBlack);
}

TEST(ImageList, ReplaceDeleteAndOverlaySlotsFollowTheirImages) {
    TImageList List(16, 16);
    auto Four = Strip(64, 16, 16, {clRed, clLime, clBlue, clYellow});
    List.Add(Four.get(), nullptr);
    EXPECT_TRUE(List.Overlay(3, 0));
    EXPECT_TRUE(List.Overlay(1, 1));
    EXPECT_FALSE(List.Overlay(9, 2));
    EXPECT_FALSE(List.Overlay(0, MaxOverlays));
    List.Delete(0);
    EXPECT_EQ(List.Count(), 3);
    EXPECT_EQ(List.OverlayImage(0), 2);
    List.Delete(0); // the image of slot 1 goes
    EXPECT_EQ(List.OverlayImage(1), -1);
    EXPECT_EQ(List.OverlayImage(0), 1);
    auto Black = Strip(16, 16, 16, {clBlack});
    List.Replace(0, Black.get(), nullptr);
    TTarget T;
    List.Draw(T.Bmp.Canvas(), 0, 0, 0);
    EXPECT_EQ(T.At(4, 4), clBlack);
    EXPECT_THROW(List.Replace(7, Black.get(), nullptr), EInvalidOperation);
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
    EXPECT_EQ(List.OverlayImage(0), -1);
}

TEST(ImageList, DrawingStylesBlendAndOverlay) {
    TImageList List(16, 16);
    auto Base = Strip(16, 16, 16, {clWhite});
    List.Add(Base.get(), nullptr);
    // An overlay: a blue block in the bottom-left quarter, the rest transparent.
    auto Ov = std::make_unique<TBitmap>(16, 16);
    Ov->Canvas()->Brush()->SetColor(clFuchsia);
    Ov->Canvas()->FillRect(TRect{0, 0, 16, 16});
    Ov->Canvas()->Brush()->SetColor(clBlue);
    Ov->Canvas()->FillRect(TRect{0, 8, 8, 16});
    List.AddMasked(Ov.get(), clFuchsia);
    List.Overlay(1, 0);
    TTarget Plain;
    List.DrawOverlay(Plain.Bmp.Canvas(), 0, 0, 0, 0);
    EXPECT_EQ(Plain.At(2, 12), clBlue);
    EXPECT_EQ(Plain.At(12, 2), clWhite);
    // Selected: half way between white and the blend colour.
    List.SetBlendColor(clBlack);
    TTarget Sel;
    List.Draw(Sel.Bmp.Canvas(), 0, 0, 0, dsSelected, itImage);
    const COLORREF C = ColorToRGB(Sel.At(8, 8));
    EXPECT_NEAR(GetRValue(C), 128, 2);
    EXPECT_NEAR(GetGValue(C), 128, 2);
    // A background colour fills what the image leaves transparent.
    List.SetBkColor(clYellow);
    TTarget Bk;
    List.Draw(Bk.Bmp.Canvas(), 0, 0, 1);
    EXPECT_EQ(Bk.At(12, 2), clYellow);
    EXPECT_EQ(Bk.At(2, 12), clBlue);
}

TEST(ImageList, SharedListTellsItsViewsAndIsForgottenWhenFreed) {
    auto* List = new TImageList(16, 16, nullptr);
    auto* Tree = new TTreeView(nullptr);
    auto* View = new TListView(nullptr);
    Tree->SetImages(List);
    View->SetSmallImages(List);
    View->SetStateImages(List);
    int Changes = 0;
    List->RegisterChanges(&Changes, [&] { ++Changes; });
    auto Red = Strip(16, 16, 16, {clRed});
    List->Add(Red.get(), nullptr);
    EXPECT_EQ(Changes, 1);
    View->SetStateImages(nullptr); // still the small images: the link stays
    List->Add(Red.get(), nullptr);
    EXPECT_EQ(Changes, 2);
    List->UnRegisterChanges(&Changes);
    List->Free();
    EXPECT_EQ(Tree->Images(), nullptr);
    EXPECT_EQ(View->SmallImages(), nullptr);
    Tree->Free();
    View->Free();
}
