// Toolbar buttons: the state table driven by mouse messages (press, drag, release, hover, check,
// groups, drop-down), the disabled glyph, the automatic size and the painted looks.
#include "DockTestSupport.h"
#include "RecordingMenu.h"

#include "platform/win/ManualTime.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyGlowButton.h"
#include "styled/StyHintInfo.h"
#include "styled/StyMenus.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/ActnList.h"
#include "ui/Form.h"
#include "ui/Graphics.h"
#include "ui/ImgList.h"

#include <QImage>

#include <functional>

namespace {

class TTestButton : public TStyToolBarButton {
public:
    using TStyToolBarButton::TStyToolBarButton;
    void Press(int X = 5, int Y = 5) { Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y)); }
    void Move(int X, int Y) { Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(X, Y)); }
    void Release(int X = 5, int Y = 5) { Perform(WM_LBUTTONUP, 0, MAKELPARAM(X, Y)); }
    void ClickAt(int X = 5, int Y = 5) {
        Press(X, Y);
        Release(X, Y);
    }
};

class ToolBarButton : public DockTest {
protected:
    TForm* Form = nullptr;
    TStyToolBar* Bar = nullptr;
    int Clicks = 0;

    void SetUp() override {
        Form = new TForm(Root.get());
        Form->SetBounds(0, 0, 400, 100);
        Bar = new TStyToolBar(Root.get());
        Bar->SetParent(Form);
        Form->Show();
    }
    TTestButton* Make(TStyToolButtonStyle Style = tasButton, int Group = 0) {
        auto* B = new TTestButton(Root.get());
        B->SetStyToolBar(Bar);
        B->SetStyle(Style);
        B->SetGroupIndex(Group);
        B->OnClick = [this](TObject*) { ++Clicks; };
        return B;
    }
    QImage Painted(TStyCustomToolBarButton* B) {
        Bar->Repaint();
        return GetWindowSurface(Bar->Handle())->copy(B->Left(), B->Top(), B->Width(), B->Height());
    }
};

TEST_F(ToolBarButton, PlainButtonClicksOnlyOnReleaseInsideAndNeverStaysDown) {
    TTestButton* B = Make();
    B->SetDown(true);
    EXPECT_FALSE(B->Down());
    B->Press();
    EXPECT_EQ(B->State(), tbsDown);
    B->Release();
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(B->State(), tbsUp);
    B->Press();
    B->Move(-3, 5);
    EXPECT_EQ(B->State(), tbsUp);  // dragged off
    B->Move(4, 4);
    EXPECT_EQ(B->State(), tbsDown);  // and back
    B->Release(-3, 5);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(B->State(), tbsUp);
}

TEST_F(ToolBarButton, DoubleClickClicksTwice) {
    TTestButton* B = Make();
    int Double = 0;
    B->OnDblClick = [&](TObject*) { ++Double; };
    B->ClickAt();
    B->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    B->Release();
    EXPECT_EQ(Clicks, 2);
    EXPECT_EQ(Double, 0);
}

// Down is read before Style: the stored Down of a check button is applied again once loaded,
// and the hover shadow is made then.
TEST_F(ToolBarButton, CheckButtonKeepsItsStoredDownThroughLoading) {
    auto* B = new TTestButton(Root.get());
    auto G = std::make_unique<TBitmap>(4, 4);
    B->BeginLoading();
    B->SetStyToolBar(Bar);
    B->SetGlyph(G.get());
    B->SetDown(true);
    EXPECT_FALSE(B->Down());  // still a plain button
    B->SetStyle(tasCheck);
    B->EndLoading();
    EXPECT_TRUE(B->Down());
    EXPECT_EQ(B->Shadow()->Width(), 4);
}

// The bottom edge counts as inside, the right edge does not.
TEST_F(ToolBarButton, ReleaseOnTheEdges) {
    TTestButton* B = Make();
    const struct {
        int X, Y, Clicks;
    } Cases[] = {{0, 0, 1}, {B->ClientWidth() - 1, B->ClientHeight(), 1}, {B->ClientWidth(), 5, 0},
                 {5, B->ClientHeight() + 1, 0}, {5, -1, 0}};
    for (const auto& C : Cases) {
        Clicks = 0;
        B->Press();
        B->Release(C.X, C.Y);
        EXPECT_EQ(Clicks, C.Clicks) << C.X << "," << C.Y;
    }
}

// A check button toggles only when released inside, where it also clicks: OnClick reads the
// Down it shows.
TEST_F(ToolBarButton, CheckButtonTogglesOnlyWithItsClick) {
    TTestButton* B = Make(tasCheck);
    bool DownInClick = false;
    B->OnClick = [&](TObject*) {
        ++Clicks;
        DownInClick = B->Down();
    };
    B->ClickAt();
    EXPECT_TRUE(B->Down());
    EXPECT_TRUE(DownInClick);
    EXPECT_EQ(B->State(), tbsUp);
    B->Repaint();
    EXPECT_EQ(B->State(), tbsDown);  // painted as checked
    B->Press();
    B->Release(-5, 5);  // outside: no toggle, no click
    EXPECT_TRUE(B->Down());
    EXPECT_EQ(Clicks, 1);
    B->ClickAt();
    EXPECT_FALSE(B->Down());
    EXPECT_FALSE(DownInClick);
    EXPECT_EQ(Clicks, 2);
}

TEST_F(ToolBarButton, GroupKeepsOneButtonDown) {
    TTestButton* A = Make(tasButton, 1);
    TTestButton* B = Make(tasButton, 1);
    TTestButton* C = Make(tasButton, 1);
    A->ClickAt();
    EXPECT_TRUE(A->Down());
    EXPECT_EQ(A->State(), tbsExclusive);
    B->ClickAt();
    EXPECT_FALSE(A->Down());
    EXPECT_EQ(A->State(), tbsUp);
    EXPECT_TRUE(B->Down());
    B->ClickAt();  // a held button without AllowAllUp stays down
    EXPECT_TRUE(B->Down());
    B->SetDown(false);
    EXPECT_TRUE(B->Down());
    C->SetAllowAllUp(true);  // spreads to the group
    EXPECT_TRUE(A->AllowAllUp());
    EXPECT_TRUE(B->AllowAllUp());
    B->ClickAt();
    EXPECT_FALSE(B->Down());
    EXPECT_EQ(Clicks, 4);
    // Released outside while down: held look, no click.
    A->SetDown(true);
    A->Press();
    A->Release(-5, 5);
    EXPECT_EQ(A->State(), tbsExclusive);
    EXPECT_EQ(Clicks, 4);
}

TEST_F(ToolBarButton, AGroupIndexSharedWithAGlowButtonLeavesEachKindToItself) {
    TTestButton* A = Make(tasButton, 1);
    auto* Glow = new TStyGlowButton(Root.get());
    Glow->SetParent(Bar);
    Glow->SetStyle(StyGlowButton::bsCheck);
    Glow->SetGroupIndex(1);
    Glow->SetDown(true);
    A->ClickAt();  // tells the toolbar's children: the glow button must not read it as its own kind
    EXPECT_TRUE(A->Down());
    EXPECT_TRUE(Glow->Down());
    Glow->SetDown(false);
    Glow->SetDown(true);  // and the other way round
    EXPECT_TRUE(A->Down());
}

TEST_F(ToolBarButton, HoverLightsOneButtonOfTheToolBarAndTheWatchdogEndsIt) {
    TManualTime Time;
    TTestButton* A = Make();
    TTestButton* B = Make();
    int Left = 0;
    A->OnMouseLeave = [&](TObject*) { ++Left; };
    Time.SetCursorPos(A->ClientToScreen({3, 3}));
    A->Perform(CM_MOUSEENTER);
    EXPECT_TRUE(A->GetHot());
    EXPECT_TRUE(A->MouseInControl());
    B->SetHot(true);
    EXPECT_FALSE(A->GetHot());
    EXPECT_TRUE(B->GetHot());
    A->SetHot(true);
    Time.Advance(5);  // still over A
    EXPECT_TRUE(A->GetHot());
    Time.SetCursorPos(A->ClientToScreen({-20, 3}));
    Time.Advance(1);
    EXPECT_FALSE(A->GetHot());
    EXPECT_FALSE(A->MouseInControl());
    EXPECT_EQ(Left, 0);  // the watchdog fires no OnMouseLeave
    // A pressed button is never hot.
    A->Press();
    A->SetHot(true);
    EXPECT_FALSE(A->GetHot());
    A->Release(-20, 3);
    // A disabled one neither, yet its watchdog starts.
    A->SetEnabled(false);
    Time.SetCursorPos(A->ClientToScreen({3, 3}));
    A->Perform(CM_MOUSEENTER);
    EXPECT_FALSE(A->GetHot());
    A->Press();
    EXPECT_EQ(Clicks, 0);
    Time.SetCursorPos(A->ClientToScreen({-20, 3}));
    Time.Advance(1);
    EXPECT_FALSE(A->MouseInControl());
}

TEST_F(ToolBarButton, DropDownPartOpensTheMenuBelowAndNeverClicks) {
    TTestButton* B = Make();
    auto* Menu = new TRecordingMenu(Root.get());
    B->SetDropDownButton(true);
    B->SetDropDownMenu(Menu);
    int Drops = 0;
    B->OnDropDown = [&](TObject*) { ++Drops; };
    bool ShownDuring = false;
    Menu->During = [&] { ShownDuring = B->MenuShown(); };
    const int W = B->Width();
    B->ClickAt(W - 12, 5);
    EXPECT_EQ(Drops, 1);
    EXPECT_EQ(Menu->Shown, 1);
    EXPECT_TRUE(ShownDuring);
    EXPECT_FALSE(B->MenuShown());
    EXPECT_EQ(Menu->At, Bar->ClientToScreen({B->Left(), B->Top() + B->Height()}));
    EXPECT_EQ(Clicks, 0);
    B->ClickAt(W - 13, 5);  // the button part
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Menu->Shown, 1);
    B->SetDropDownSplit(false);
    B->ClickAt(2, 5);
    EXPECT_EQ(Menu->Shown, 2);
    EXPECT_EQ(Clicks, 1);
}

// The menu's loop may free the button; what follows the loop must not touch it.
TEST_F(ToolBarButton, ButtonFreedFromItsMenu) {
    TTestButton* B = Make();
    auto* Menu = new TRecordingMenu(Root.get());
    B->SetDropDownButton(true);
    B->SetDropDownMenu(Menu);
    Menu->During = [&] { delete B; };
    B->Press(B->Width() - 2, 5);
    EXPECT_EQ(Menu->Shown, 1);
    EXPECT_EQ(Bar->ToolBarControlCount(), 0);
    // The menu freed first: the button forgets it.
    TTestButton* C = Make();
    C->SetDropDownMenu(Menu);
    delete Menu;
    EXPECT_EQ(C->DropDownMenu(), nullptr);
}

TEST_F(ToolBarButton, DisabledGlyphFollowsEveryNewGlyphUntilOneIsGiven) {
    TTestButton* B = Make();
    auto Solid = [](TColor C) {
        auto Bmp = std::make_unique<TBitmap>(4, 3);
        Bmp->Canvas()->Brush()->SetColor(C);
        Bmp->Canvas()->FillRect({0, 0, 4, 3});
        return Bmp;
    };
    auto Red = Solid(0x0000FF), White = Solid(0xFFFFFF);
    B->SetGlyph(Red.get());
    // (255 + 0 + 0) / 3 = 85; 85 / 2 + 96 = 138.
    EXPECT_EQ(B->GlyphDisabled()->Canvas()->Pixels(1, 1), 0x8A8A8A);
    B->SetGlyph(White.get());
    EXPECT_EQ(B->GlyphDisabled()->Canvas()->Pixels(3, 2), 0xDFDFDF);
    auto Own = Solid(0x123456);
    B->SetGlyphDisabled(Own.get());
    B->SetGlyph(Red.get());
    EXPECT_EQ(B->GlyphDisabled()->Canvas()->Pixels(0, 0), 0x123456);
}

TEST_F(ToolBarButton, AutoSizeFromImageAndDropDownPart) {
    TTestButton* B = Make();
    auto G = std::make_unique<TBitmap>(16, 16);
    B->SetGlyph(G.get());
    EXPECT_EQ(B->Width(), 16 + 8);
    B->SetGlyphPosition(gpTop);
    EXPECT_EQ(B->Width(), 16 + 8);
    B->SetDropDownButton(true);
    EXPECT_EQ(B->Width(), 16 + 8 + 12);
    auto Tiny = std::make_unique<TBitmap>(3, 3);
    TTestButton* C = Make();
    C->SetGlyph(Tiny.get());
    EXPECT_EQ(C->Width(), 15);
    EXPECT_EQ(C->Height(), Bar->Height() - 4);
}

// On a vertical toolbar the lengths turn: the drop-down part adds to the height, the arrow
// points left and the image is centred in the button part.
TEST_F(ToolBarButton, VerticalButtonSizeAndArrow) {
    Bar->SetPosition(daLeft);
    TTestButton* B = Make();
    B->SetPosition(daLeft);
    auto G = std::make_unique<TBitmap>(16, 10);
    G->Canvas()->Brush()->SetColor(clRed);
    G->Canvas()->FillRect({0, 0, 16, 10});
    G->Canvas()->SetPixels(0, 9, clWhite);  // the transparent colour
    B->SetGlyph(G.get());
    B->SetDropDownButton(true);
    EXPECT_EQ(B->Height(), 10 + 8 + 12);
    EXPECT_EQ(B->Width(), 16 + 8);  // wider than the toolbar's 22
    B->SetAutoSize(false);
    B->SetBounds(B->Left(), B->Top(), 22, 30);
    Bar->SetToolBarSize(true);
    const QImage I = Painted(B);
    // DR = (0, 18, 22, 30): X = (22 - 3) div 2 + 1 = 10, Y = 18 + (12 - 5) div 2 = 21.
    for (int Y = 21; Y < 26; ++Y) EXPECT_EQ(At(I, 10, Y), clBlack) << Y;
    EXPECT_EQ(At(I, 9, 22), clBlack);
    EXPECT_EQ(At(I, 8, 23), clBlack);
    EXPECT_NE(At(I, 8, 22), clBlack);
    // The image centred in the button part (0, 0, 22, 18): at ((22 - 16) div 2, (18 - 10) div 2).
    EXPECT_EQ(At(I, 3, 4), clRed);
    EXPECT_EQ(At(I, 18, 13), clRed);
    EXPECT_NE(At(I, 2, 8), clRed);
    EXPECT_NE(At(I, 8, 14), clRed);
}

// A caption widens an automatic button by its width and the spacing; without AutoSize a
// caption too wide for the button pushes the image to x = 1.
TEST_F(ToolBarButton, CaptionWidthAndCrowding) {
    TTestButton* B = Make();
    auto G = std::make_unique<TBitmap>(16, 10);
    G->Canvas()->Brush()->SetColor(clRed);
    G->Canvas()->FillRect({0, 0, 16, 10});
    G->Canvas()->SetPixels(0, 9, clWhite);
    B->SetGlyph(G.get());
    B->SetCaption("A caption much wider than thirty pixels");
    EXPECT_EQ(B->Width(), 16 + 8);  // no caption shown yet
    B->SetShowCaption(true);
    B->Canvas()->SetFont(Bar->CurrentStyler()->ButtonAppearance()->CaptionFont());
    const int TW = B->Canvas()->TextWidth(B->Caption());
    EXPECT_NEAR(B->Width(), 16 + 4 + TW + 8, 1);
    B->SetAutoSize(false);
    B->SetBounds(B->Left(), B->Top(), 30, 22);
    Bar->SetToolBarSize(true);
    const QImage I = Painted(B);
    const int IY = (22 - 10) / 2;
    EXPECT_EQ(At(I, 1, IY), clRed);
    EXPECT_NE(At(I, 0, IY + 2), clRed);
    EXPECT_EQ(At(I, 16, IY + 2), clRed);
    EXPECT_NE(At(I, 17, IY + 2), clRed);
}

// Looks: hot and pressed gradients from the styler with their borders, the
// drop-down arrow.
TEST_F(ToolBarButton, PaintsEachLookFromTheStyler) {
    TTestButton* B = Make();
    B->SetAutoSize(false);
    B->SetBounds(B->Left(), B->Top(), 30, 22);
    Bar->SetToolBarSize(true);
    TButtonAppearance* A = Bar->CurrentStyler()->ButtonAppearance();
    A->SetColorHot(0x00FF00);
    A->SetColorHotTo(clNone);
    A->SetBorderHotColor(0x0000FF);
    A->SetColorDown(0xFF0000);
    A->SetColorDownTo(clNone);
    A->SetBorderDownColor(0x00FFFF);
    B->SetHot(true);
    QImage Hot = Painted(B);
    EXPECT_EQ(At(Hot, 10, 10), 0x00FF00);
    EXPECT_EQ(At(Hot, 0, 0), 0x0000FF);
    EXPECT_EQ(At(Hot, 29, 21), 0x0000FF);
    B->SetHot(false);
    B->Press();
    QImage Down = Painted(B);
    EXPECT_EQ(At(Down, 10, 10), 0xFF0000);
    EXPECT_EQ(At(Down, 0, 10), 0x00FFFF);
    B->Release();
    // The arrow: 5-3-1 centred in the last 12 pixels.
    B->SetDropDownButton(true);
    QImage Arrow = Painted(B);
    const int X = 18 + (12 - 5) / 2, Y = (22 - 3) / 2 + 1;
    for (int I = 0; I < 5; ++I) EXPECT_EQ(At(Arrow, X + I, Y), clBlack) << I;
    EXPECT_NE(At(Arrow, X + 5, Y), clBlack);
    EXPECT_EQ(At(Arrow, X + 1, Y + 1), clBlack);
    EXPECT_NE(At(Arrow, X, Y + 1), clBlack);
    EXPECT_EQ(At(Arrow, X + 2, Y + 2), clBlack);
    EXPECT_NE(At(Arrow, X + 1, Y + 2), clBlack);
}

// A hot glyph casts its grey shadow 2 pixels right and down; the glyph's bottom-left colour is
// transparent in both. Disabled, the generated grey glyph is painted.
TEST_F(ToolBarButton, HotShadowAndDisabledGlyph) {
    TManualTime Time;
    TTestButton* B = Make();
    auto G = std::make_unique<TBitmap>(8, 8);
    G->Canvas()->Brush()->SetColor(clWhite);
    G->Canvas()->FillRect({0, 0, 8, 8});
    G->Canvas()->Brush()->SetColor(0x0000FF);
    G->Canvas()->FillRect({0, 0, 4, 4});
    B->SetGlyph(G.get());
    B->SetShaded(true);
    EXPECT_EQ(B->Shadow()->Canvas()->Pixels(1, 1), 0x808080);
    EXPECT_EQ(B->Shadow()->Canvas()->Pixels(6, 6), clWhite);
    Bar->CurrentStyler()->ButtonAppearance()->SetColorHot(0x00FF00);
    Bar->CurrentStyler()->ButtonAppearance()->SetColorHotTo(clNone);
    ASSERT_EQ(B->Width(), 16);
    const int IX = (16 - 8) / 2, IY = (B->Height() - 8) / 2;
    Time.SetCursorPos(B->ClientToScreen({3, 3}));
    B->Perform(CM_MOUSEENTER);
    QImage I = Painted(B);
    EXPECT_EQ(At(I, IX + 1, IY + 1), 0x0000FF);  // the glyph
    EXPECT_EQ(At(I, IX + 5, IY + 5), 0x808080);  // its shadow
    EXPECT_EQ(At(I, IX + 7, IY + 7), 0x00FF00);  // transparent: the hot face
    B->Press();
    I = Painted(B);
    EXPECT_NE(At(I, IX + 5, IY + 5), 0x808080);  // no shadow while pressed
    B->Release();
    B->SetEnabled(false);
    I = Painted(B);
    EXPECT_EQ(B->State(), tbsDisabled);
    EXPECT_EQ(At(I, IX + 1, IY + 1), 0x8A8A8A);
}

// An image list of Size × Size images, one per colour: a solid square on a white ground
// (transparent: the bottom-left pixel) with the bottom row left white.
TImageList* MakeImages(TComponent* Owner, int Size, std::initializer_list<TColor> Colours) {
    auto* L = new TImageList(Size, Size, Owner);
    for (TColor C : Colours) {
        TBitmap Bmp(Size, Size);
        Bmp.Canvas()->Brush()->SetColor(clWhite);
        Bmp.Canvas()->FillRect({0, 0, Size, Size});
        Bmp.Canvas()->Brush()->SetColor(C);
        Bmp.Canvas()->FillRect({0, 0, Size, Size - 1});
        L->AddMasked(&Bmp, clDefault);
    }
    return L;
}

// The toolbar's image list: the image sizes the button and is painted centred in each look;
// a disabled button shows the toolbar's DisabledImages, a hot one the shadow of the list's
// image; freeing the list leaves the button without an image.
TEST_F(ToolBarButton, ImageListImageInEachLook) {
    TManualTime Time;
    TImageList* Images = MakeImages(Root.get(), 16, {0x0000FF, 0x00FF00});
    Bar->SetImages(Images);
    TTestButton* B = Make();
    B->SetImageIndex(1);
    EXPECT_EQ(B->Width(), 16 + 8);
    const int IX = (24 - 16) / 2, IY = (B->Height() - 16) / 2;
    QImage I = Painted(B);
    EXPECT_EQ(At(I, IX, IY), 0x00FF00);
    EXPECT_EQ(At(I, IX + 15, IY + 14), 0x00FF00);
    EXPECT_NE(At(I, IX - 1, IY), 0x00FF00);
    EXPECT_NE(At(I, IX, IY + 15), 0x00FF00);  // the white bottom row is transparent

    Bar->CurrentStyler()->ButtonAppearance()->SetColorHot(0xFFFF00);
    Bar->CurrentStyler()->ButtonAppearance()->SetColorHotTo(clNone);
    Time.SetCursorPos(B->ClientToScreen({3, 3}));
    B->Perform(CM_MOUSEENTER);
    I = Painted(B);
    EXPECT_EQ(At(I, IX + 1, IY + 1), 0x00FF00);
    EXPECT_EQ(At(I, IX + 16, IY + 15), 0x808080);  // the shadow, 2 right and down
    EXPECT_EQ(At(I, IX + 17, IY + 17), 0xFFFF00);
    B->Perform(CM_MOUSELEAVE);

    B->SetEnabled(false);
    I = Painted(B);
    const TColor Greyed = At(I, IX + 4, IY + 4);
    EXPECT_EQ(qRed(Greyed), qGreen(Greyed));  // the list's own greyed image
    EXPECT_EQ(qGreen(Greyed), qBlue(Greyed));
    Bar->SetDisabledImages(MakeImages(Root.get(), 16, {0x808000, 0xFF0000}));
    I = Painted(B);
    EXPECT_EQ(At(I, IX + 4, IY + 4), 0xFF0000);

    delete Images;
    EXPECT_EQ(Bar->Images(), nullptr);
    EXPECT_EQ(B->ImageIndex(), -1);
    EXPECT_EQ(B->Width(), 15);
}

// A list with taller images replacing another: the buttons measure themselves from it.
TEST_F(ToolBarButton, ReplacedImageListResizesTheButtons) {
    Bar->SetImages(MakeImages(Root.get(), 16, {0x0000FF}));
    TTestButton* B = Make();
    B->SetImageIndex(0);
    EXPECT_EQ(B->Width(), 24);
    Bar->SetImages(MakeImages(Root.get(), 24, {0x0000FF}));
    EXPECT_EQ(B->Width(), 32);
    EXPECT_EQ(B->Height(), 24 + 8);
    EXPECT_EQ(B->Shadow()->Width(), 24);
}

// The action: the button takes its image and group, follows its Checked as Down, runs it on a
// click, draws from the action list's images, and a group member going down unchecks the
// action of the one it releases.
TEST_F(ToolBarButton, ActionDrivesImageGroupAndDown) {
    auto* List = new TActionList(Root.get());
    List->SetImages(MakeImages(Root.get(), 16, {0x0000FF, 0xFF00FF}));
    Bar->SetImages(MakeImages(Root.get(), 16, {0x00FF00, 0x00FF00}));
    auto* Play = new TCustomAction(Root.get());
    Play->SetActionList(List);
    Play->SetImageIndex(1);
    Play->SetGroupIndex(3);
    int Runs = 0;
    Play->SetOnExecute([&](TObject*) { ++Runs; });
    TTestButton* A = Make();
    A->OnClick = nullptr;
    A->SetAction(Play);
    EXPECT_EQ(A->ImageIndex(), 1);
    EXPECT_EQ(A->GroupIndex(), 3);
    const int IX = (A->Width() - 16) / 2, IY = (A->Height() - 16) / 2;
    EXPECT_EQ(At(Painted(A), IX + 2, IY + 2), 0xFF00FF);  // from the action list's images

    Play->SetChecked(true);
    EXPECT_TRUE(A->Down());
    Play->SetImageIndex(0);
    EXPECT_EQ(A->ImageIndex(), 0);
    EXPECT_EQ(At(Painted(A), IX + 2, IY + 2), 0x0000FF);
    Play->SetGroupIndex(4);
    EXPECT_EQ(A->GroupIndex(), 4);

    TTestButton* B = Make(tasButton, 4);
    B->ClickAt();
    EXPECT_FALSE(A->Down());
    EXPECT_FALSE(Play->Checked());
    A->ClickAt();
    EXPECT_EQ(Runs, 1);
    EXPECT_TRUE(A->Down());
}

TEST_F(ToolBarButton, OfficeHintIsCopied) {
    TTestButton* B = Make();
    TStyHintInfo Hint;
    Hint.SetTitle("Play");
    Hint.Notes()->Add("Starts the clip");
    B->SetOfficeHint(&Hint);
    Hint.SetTitle("Changed");
    EXPECT_EQ(B->OfficeHint()->Title(), "Play");
    EXPECT_EQ(B->OfficeHint()->Notes()->Count(), 1);
}

// DrawPosition puts the image and a horizontal caption at fixed places whatever GlyphPosition
// says; a change repaints.
TEST_F(ToolBarButton, DrawPositionPlacesTheImageAndTheCaption) {
    TTestButton* B = Make();
    auto G = std::make_unique<TBitmap>(8, 8);
    G->Canvas()->Brush()->SetColor(clRed);
    G->Canvas()->FillRect({0, 0, 8, 8});
    G->Canvas()->SetPixels(0, 7, clWhite);
    B->SetGlyph(G.get());
    B->SetCaption("MMM");
    B->SetShowCaption(true);
    B->SetAutoSize(false);
    B->SetBounds(B->Left(), B->Top(), 60, 22);
    Bar->SetToolBarSize(true);
    auto Dark = [](const QImage& I, int FromX, int ToX) {
        int N = 0;
        for (int Y = 0; Y < I.height(); ++Y)
            for (int X = FromX; X < ToX; ++X)
                if (qGray(I.pixel(X, Y)) < 100 && qRed(I.pixel(X, Y)) < 200) ++N;
        return N;
    };
    QImage I = Painted(B);
    ASSERT_GT(Dark(I, 0, 40), 0) << "the caption next to the image";
    EXPECT_NE(At(I, 51, 3), clRed);

    TStyToolBarButtonDrawPosition* P = B->DrawPosition();
    P->SetImageX(50);
    P->SetImageY(2);
    P->SetTextX(40);
    P->SetTextY(4);
    P->SetEnabled(true);
    I = Painted(B);
    EXPECT_EQ(At(I, 51, 3), clRed) << "the image at (ImageX, ImageY)";
    EXPECT_EQ(At(I, 57, 9), clRed);
    EXPECT_EQ(Dark(I, 0, 40), 0) << "no caption left of TextX";
    EXPECT_GT(Dark(I, 40, 50), 0) << "the caption from TextX";
}

TEST(ToolBarButtonDrawPosition, ReportsChangesAndCopiesQuietly) {
    TStyToolBarButtonDrawPosition P;
    int Changes = 0;
    P.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &P);
        ++Changes;
    };
    EXPECT_FALSE(P.Enabled());
    P.SetTextX(30);
    P.SetTextX(30);
    P.SetImageY(3);
    P.SetEnabled(true);
    EXPECT_EQ(Changes, 3) << "only real changes";
    TStyToolBarButtonDrawPosition Copy;
    int CopyChanges = 0;
    Copy.OnChange = [&](TObject*) { ++CopyChanges; };
    Copy.Assign(&P);
    EXPECT_EQ(CopyChanges, 0);
    EXPECT_TRUE(Copy.Enabled());
    EXPECT_EQ(Copy.TextX(), 30);
    EXPECT_EQ(Copy.ImageY(), 3);
    TStyHintInfo Other;
    Copy.Assign(&Other);
    EXPECT_EQ(Copy.TextX(), 30) << "other sources are ignored";
}

// A new styler's caption font measures the buttons again.
TEST_F(ToolBarButton, NewStylerMeasuresTheButtons) {
    TTestButton* B = Make();
    B->SetCaption("Caption");
    B->SetShowCaption(true);
    const int Before = B->Width();
    auto* Styler = new TCustomStyToolBarStyler(Root.get());
    Styler->ButtonAppearance()->CaptionFont()->SetSize(24);
    Bar->SetToolBarStyler(Styler);
    EXPECT_GT(B->Width(), Before + 10);
}

}  // namespace
