// The track bar's painting: tick selection, the thumb and the slider on the surface.
#include "TrackBarTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

using namespace StyTrackBar;

namespace {

// The x of every column of the bottom tick band that holds the tick colour (black).
std::set<int> TickColumns(TTrackBarForm& F) {
    // An opaque white background leaves the ticks as the black pixels to look for. These settings
    // stay on the bar afterwards, so a test that needs the thumb must not call this first.
    F.Bar->SetTransparent(false);
    F.Bar->SetColor(clWhite);
    F.Bar->Thumb()->SetSize(0);  // no thumb over the ticks
    const QImage Image = F.Painted();
    const TRect Band = F.Bar->GetBottomRightTickRect();
    std::set<int> Columns;
    // Only the bottom row of the band is read, so a tick counts only if it reaches that row, and
    // two ticks in one column count once.
    for (int X = Band.Left; X < Band.Right; ++X)
        if ((Image.pixel(X, Band.Bottom - 1) & 0xFFFFFF) == 0) Columns.insert(X);
    return Columns;
}

}  // namespace

TEST(StyTrackBarPaint, VolumeBarDrawsATickPerThousand) {
    TTrackBarForm F;
    // Min goes first: with Max still at its default of 10 the range stays in order, while writing
    // Max = -1 first would put it below Min.
    F.Bar->SetMin(-10000);
    F.Bar->SetMax(-1);
    F.Bar->SetPosition(-600);
    F.Bar->TickMark()->SetShowImageAtSteps(1000);
    // The ticks are -10000, -9000 and so on to -1000, which makes ten; 0 lies past Max. They are
    // about 13 pixels apart, so no two share a column.
    EXPECT_EQ(TickColumns(F).size(), 10u);
}

TEST(StyTrackBarPaint, EveryValueOfAWideRangeStillDrawsEveryPixelColumn) {
    TTrackBarForm F;
    // There are 10001 values for 135 offsets, so many ticks fall on the same column and none of
    // the columns may be skipped.
    F.Bar->SetMax(10000);
    const std::set<int> Columns = TickColumns(F);
    // In the default geometry the band runs from 8 to 142, so offset 134 would be column 142, just
    // past its end; that is why the loop also stops at Band.Right.
    const TRect Band = F.Bar->GetBottomRightTickRect();
    // A tick at every offset 0 … track length − thumb width (134), inside the band.
    for (int X = Band.Left; X <= Band.Left + 134 && X < Band.Right; ++X) EXPECT_TRUE(Columns.count(X)) << X;
}

TEST(StyTrackBarPaint, RecordingOnDrawTickSeesEveryValueAndChooses) {
    TTrackBarForm F;
    F.Bar->TickMark()->SetShowImageAtSteps(5);
    std::vector<int32_t> Seen;
    F.Bar->OnDrawTick = [&](TObject*, TCanvas*, TPoint, int32_t Position, ComCtrls::TTickMark Which, int32_t& Length,
                            TColor&, TColor&, std::string&, bool& DefaultDraw) {
        EXPECT_EQ(Which, ComCtrls::tmBottomRight);
        // The handler is called before the step filter takes effect, so it sees values that will
        // not be drawn. The exact list below also requires that TickColumns paints just once.
        Seen.push_back(Position);
        if (Position == 10) DefaultDraw = false;
        // A length of 4 equals the height of the default band, 22 to 26, so the ticks reach the
        // row that TickColumns reads.
        Length = 4;
    };
    const std::set<int> Columns = TickColumns(F);
    EXPECT_EQ(Seen, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The step filter keeps 0 and 5; the handler dropped 10.
    const TRect Band = F.Bar->GetBottomRightTickRect();
    // The thumb can travel 144 - 10 = 134 pixels over ten values, so value 5 lies at 5 * 134 / 10
    // = 67.
    EXPECT_EQ(Columns, (std::set<int>{Band.Left, Band.Left + 67}));
}

TEST(StyTrackBarPaint, ThumbOnlyShowsTheTickAtThePosition) {
    TTrackBarForm F;
    F.Bar->SetPosition(4);
    F.Bar->TickMark()->SetShowImageAtThumbOnly(true);
    const TRect Band = F.Bar->GetBottomRightTickRect();
    // 144 is the track length. TickOffset takes the thumb width off it, so the one tick stands
    // where the thumb would be for value 4.
    EXPECT_EQ(TickColumns(F), (std::set<int>{Band.Left + F.Bar->TickOffset(4, 144)}));
}

TEST(StyTrackBarPaint, NoTickStylesDrawNone) {
    for (ComCtrls::TTickStyle Style : {ComCtrls::tsManual, ComCtrls::tsNone}) {
        TTrackBarForm F;
        F.Bar->TickMark()->SetStyle(Style);
        // With tsNone there is no band to scan, so the missing rectangle is the check; tsManual is
        // checked by finding no black column.
        if (Style == ComCtrls::tsNone) {
            EXPECT_EQ(F.Bar->GetBottomRightTickRect(), TCustomTrackBar::NoRect);
            continue;
        }
        EXPECT_TRUE(TickColumns(F).empty());
    }
}

TEST(StyTrackBarPaint, ThumbAndCompletedSliderReachTheSurface) {
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    B.SetTransparent(false);
    B.SetColor(clWhite);
    B.Slider()->SetColorCompleted(clRed);
    B.Slider()->SetSize(6);
    // Without a border the pixel one row below the slider's top edge already shows the fill.
    B.Slider()->SetBorderColor(clNone);
    B.SetPosition(B.Max());
    const QImage Image = F.Painted();
    const TRect S = B.GetSliderRect();
    // QImage pixels hold red in the high byte, so clRed, which is 0x0000FF as a TColor, reads as
    // 0xFF0000 here.
    EXPECT_EQ(Image.pixel(S.Left + 20, S.Top + 1) & 0xFFFFFF, 0xFF0000u);  // all completed at Max
    const TRect T = B.GetThumbRect();
    EXPECT_NE(Image.pixel((T.Left + T.Right) / 2 - 2, T.Top + 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(StyTrackBarPaint, EveryThumbShapePaintsInsideItsRectangle) {
    // The loop relies on the shapes being consecutive enum values from tsPointer to
    // tsTriangleRight; a shape added outside that span would not be covered.
    for (int Shape = tsPointer; Shape <= tsTriangleRight; ++Shape) {
        for (TTrackBarOrientation O : {trHorizontal, trVertical}) {
            TTrackBarForm F;
            F.Bar->SetTransparent(false);
            F.Bar->SetColor(clWhite);
            F.Bar->SetOrientation(O);
            F.Bar->Thumb()->SetShape(static_cast<TThumbShape>(Shape));
            F.Bar->SetPosition(5);
            const QImage Image = F.Painted();
            const TRect T = F.Bar->GetThumbRect();
            int Ink = 0;
            // The thumb's rectangle can reach beyond the control, so the scan is clipped to the
            // image, where pixel() has valid coordinates.
            for (int Y = std::max(T.Top, 0); Y < T.Bottom && Y < Image.height(); ++Y)
                for (int X = std::max(T.Left, 0); X < T.Right && X < Image.width(); ++X)
                    Ink += (Image.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF;
            EXPECT_GT(Ink, 0) << "shape " << Shape << " orientation " << int(O);
        }
    }
}

TEST(StyTrackBarPaint, APositionChangeRepaintsOnlyAroundTheThumbs) {
    TTrackBarForm F;
    // Painting first clears what is pending, so the update region read below comes from the
    // position change alone.
    F.Painted();
    TTestTrackBar& B = *F.Bar;
    const TRect Old = B.GetThumbRect();
    B.SetPosition(8);
    const TRect New = B.GetThumbRect();
    const QRegion Invalid = GetUpdateRegion(B.Handle());
    EXPECT_TRUE(Invalid.contains(QPoint(Old.Left, Old.Top)));
    EXPECT_TRUE(Invalid.contains(QPoint(New.Right - 1, New.Bottom - 1)));
    // The old thumb spans 3 to 13 and the new one starts at 110, so x = 18 lies between them. One
    // rectangle around both thumbs would contain it; two separate ones do not.
    EXPECT_FALSE(Invalid.contains(QPoint(Old.Right + 5, Old.Top)));
}

// A thumb dragged on after one paint looks exactly like one drawn afresh at its new place, also
// when the look changed in between (through a notified option, one written without a
// notification, or the control's own properties).
TEST(StyTrackBarPaint, ADraggedThumbLooksAsIfDrawnAfresh) {
    struct TCase {
        const char* Name;
        std::function<void(TTestTrackBar&)> Change;
    };
    const std::vector<TCase> Cases = {
        {"nothing", [](TTestTrackBar&) {}},
        {"down colour", [](TTestTrackBar& B) { B.Thumb()->SetColorDown(clRed); }},
        {"mirror down colour", [](TTestTrackBar& B) { B.Thumb()->SetColorMirrorDown(clLime); }},
        {"shape", [](TTestTrackBar& B) { B.Thumb()->SetShape(tsRound); }},
        {"tick position", [](TTestTrackBar& B) { B.TickMark()->SetPosition(ComCtrls::tmBoth); }},
        {"slider colour", [](TTestTrackBar& B) { B.Slider()->SetColor(clRed); }},
        {"opaque background", [](TTestTrackBar& B) {
             B.SetTransparent(false);
             B.SetColor(clYellow);
         }},
        {"background colour", [](TTestTrackBar& B) { B.SetColor(clYellow); }},
    };
    // Grab copies the window surface as it stands, so it shows what the partial repaints of the
    // drag have left there.
    auto Grab = [](TTestTrackBar& B) { return GetWindowSurface(B.Handle())->copy(0, 0, B.Width(), B.Height()); };
    auto Press = [](TTrackBarForm& F) {
        // With 1000 values on 134 pixels, each pixel of mouse travel is worth about 7 values, so
        // the moves below change the position and shift the thumb.
        F.Bar->SetMax(1000);
        F.Painted();
        const TRect T = F.Bar->GetThumbRect();
        F.Bar->MouseDown(mbLeft, {ssLeft}, T.Left + 1, (T.Top + T.Bottom) / 2);
        return (T.Top + T.Bottom) / 2;
    };
    for (const TCase& C : Cases) {
        TTrackBarForm Dragged;
        const int Y = Press(Dragged);
        Dragged.Bar->MouseMove({ssLeft}, 40, Y);
        // Update paints at once. Without it the moves would merge into one repaint, and the thumb
        // would not be drawn at the places in between.
        Dragged.Bar->Update();
        Dragged.Bar->MouseMove({ssLeft}, 60, Y);
        Dragged.Bar->Update();
        C.Change(*Dragged.Bar);
        Dragged.Bar->MouseMove({ssLeft}, 90, Y);
        Dragged.Bar->Update();

        TTrackBarForm Fresh;
        // Here the change comes before the first paint, so nothing drawn with the old look can be
        // left over.
        C.Change(*Fresh.Bar);
        Press(Fresh);
        // Y comes from the other bar on purpose: both bars get the same final mouse point, even
        // when the change moves the thumb up or down.
        Fresh.Bar->MouseMove({ssLeft}, 90, Y);
        // If the positions differed, the pictures would differ for that reason alone, so the test
        // stops before comparing them.
        ASSERT_EQ(Dragged.Bar->Position(), Fresh.Bar->Position()) << C.Name;
        EXPECT_TRUE(Grab(*Dragged.Bar) == Fresh.Painted()) << C.Name;
    }
}
