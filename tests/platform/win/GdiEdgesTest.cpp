// DrawEdge's colours for every edge kind, focus rectangles, frame controls, icons, and the
// fixed system colour and metric tables and palettes.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Surfaces start in this colour, so a pixel that still has it was left alone by the drawing call.
constexpr COLORREF EdgeBack = RGB(1, 2, 3);

TEST(GdiEdges, EveryEdgeKindUsesTheClassicColours) {
    struct TCase {
        // The four numbers are system colour indices, not colours. They are looked up with
        // GetSysColor only when a pixel is compared. TL stands for the top and left lines, BR for
        // the bottom and right ones.
        UINT Edge;
        int32_t OuterTL, OuterBR, InnerTL, InnerBR;  // -1: not drawn
    };
    const TCase Cases[] = {
        {EDGE_RAISED, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
        {EDGE_SUNKEN, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
        {EDGE_ETCHED, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
        {EDGE_BUMP, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
        {BDR_RAISEDOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, -1, -1},
        {BDR_SUNKENOUTER, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, -1, -1},
        {BDR_RAISEDINNER, -1, -1, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
        {BDR_SUNKENINNER, -1, -1, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
    };
    for (const TCase& C : Cases) {
        // Each case needs a new surface and a new rectangle: the previous edge would still show,
        // and BF_ADJUST makes DrawEdge change R.
        TGdiSurface S(6, 6, EdgeBack);
        TRect R{0, 0, 6, 6};
        ASSERT_TRUE(DrawEdge(S.DC, &R, C.Edge, BF_RECT | BF_ADJUST));
        // A single edge is drawn on the outermost ring whichever kind it is.
        const bool OnlyInner = C.OuterTL < 0;
        // For BDR_RAISEDINNER, OTL becomes COLOR_BTNHIGHLIGHT and ITL becomes -1, so the highlight
        // is expected at (0, 0) and the untouched background at (2, 1).
        const int32_t OTL = OnlyInner ? C.InnerTL : C.OuterTL, OBR = OnlyInner ? C.InnerBR : C.OuterBR;
        const int32_t ITL = OnlyInner ? -1 : C.InnerTL, IBR = OnlyInner ? -1 : C.InnerBR;
        // The test is for less than zero because 0 is itself a valid system colour index.
        auto Want = [](int32_t Index) { return Index < 0 ? EdgeBack : GetSysColor(Index); };
        EXPECT_EQ(S.At(0, 0), Want(OTL)) << C.Edge;
        EXPECT_EQ(S.At(3, 0), Want(OTL)) << C.Edge;
        EXPECT_EQ(S.At(0, 3), Want(OTL)) << C.Edge;
        // In the 6 x 6 box the outer ring lies on coordinates 0 and 5 and the inner one on 1 and
        // 4. The top-right and bottom-left corners, (5, 0) and (0, 5), take the bottom-right
        // colour, so the top and left lines end one pixel early.
        EXPECT_EQ(S.At(5, 0), Want(OBR)) << C.Edge;
        EXPECT_EQ(S.At(0, 5), Want(OBR)) << C.Edge;
        EXPECT_EQ(S.At(3, 5), Want(OBR)) << C.Edge;
        EXPECT_EQ(S.At(5, 3), Want(OBR)) << C.Edge;
        EXPECT_EQ(S.At(2, 1), Want(ITL)) << C.Edge;
        EXPECT_EQ(S.At(1, 2), Want(ITL)) << C.Edge;
        EXPECT_EQ(S.At(4, 1), Want(IBR)) << C.Edge;
        EXPECT_EQ(S.At(2, 4), Want(IBR)) << C.Edge;
        EXPECT_EQ(S.At(2, 2), EdgeBack) << C.Edge;
        // Each ring that is present moves the rectangle in by one pixel. EDGE_RAISED has both, so
        // R ends as (2, 2, 4, 4); BDR_SUNKENOUTER has one and gives (1, 1, 5, 5).
        const int32_t Depth = (C.Edge & BDR_OUTER ? 1 : 0) + (C.Edge & BDR_INNER ? 1 : 0);
        EXPECT_EQ(R, TRect(Depth, Depth, 6 - Depth, 6 - Depth)) << C.Edge;
    }
}

TEST(GdiEdges, FlagsChooseSidesMiddleFlatAndMono) {
    TGdiSurface S(6, 6, EdgeBack);
    TRect R{0, 0, 6, 6};
    // Without the right and bottom sides, the top and left lines run the full length and own the
    // corners (5, 0) and (0, 5), unlike in a full rectangle.
    DrawEdge(S.DC, &R, BDR_RAISEDOUTER, BF_TOPLEFT);
    EXPECT_EQ(S.At(5, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(S.At(0, 5), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(S.At(5, 5), EdgeBack);
    // BF_ADJUST was not given, so R keeps its size and can serve the calls below.
    EXPECT_EQ(R, TRect(0, 0, 6, 6));

    // BF_FLAT gives both sides of a ring the same colour: shadow outside, button face inside. With
    // BF_MIDDLE the call covers the whole box, so nothing from the drawing before shows through.
    DrawEdge(S.DC, &R, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_FLAT);
    EXPECT_EQ(S.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(S.At(5, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(S.At(1, 1), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(S.At(2, 2), GetSysColor(COLOR_WINDOW));

    DrawEdge(S.DC, &R, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_MONO);
    EXPECT_EQ(S.At(0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(S.At(1, 1), GetSysColor(COLOR_WINDOW));

    DrawEdge(S.DC, &R, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    EXPECT_EQ(S.At(2, 2), GetSysColor(COLOR_BTNFACE));
    // BF_TOPLEFT alone is accepted above; the extra bit makes the whole call fail.
    EXPECT_FALSE(DrawEdge(S.DC, &R, EDGE_RAISED, 0x10 | BF_TOPLEFT));
}

TEST(GdiEdges, FocusRectIsDottedAndVanishesWhenDrawnTwice) {
    TGdiSurface S(6, 4);
    DrawFocusRect(S.DC, {0, 0, 6, 4});
    // The dots fall where X + Y is even: (0, 0), (5, 1), (0, 2) and (1, 3), for example. The
    // pattern therefore runs on around the corners, and white turns to black there.
    EXPECT_EQ(S.Picture({0, 0, 6, 4}, {{GdiBlack, 'X'}, {GdiWhite, '.'}}),
              "X.X.X.\n"
              ".....X\n"
              "X.....\n"
              ".X.X.X\n");
    // The second call inverts exactly the same pixels, so each returns to white and Ink finds
    // nothing that differs.
    DrawFocusRect(S.DC, {0, 0, 6, 4});
    EXPECT_EQ(S.Ink(GdiWhite), TRect());
}

TEST(GdiEdges, FrameControls) {
    TGdiSurface S(16, 16, EdgeBack);
    TRect R{0, 0, 16, 16};
    ASSERT_TRUE(DrawFrameControl(S.DC, &R, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT));
    EXPECT_EQ(S.At(0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(S.At(15, 15), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(S.At(8, 8), GetSysColor(COLOR_BTNFACE));
    // A push button has a two-ring edge, and DFCS_ADJUSTRECT returns the area left inside it: 16 -
    // 2 = 14.
    EXPECT_EQ(R, TRect(2, 2, 14, 14));

    // The call above shrank R, so it has to be set again before the next control is drawn.
    R = {0, 0, 16, 16};
    DrawFrameControl(S.DC, &R, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    EXPECT_EQ(S.At(0, 0), GetSysColor(COLOR_BTNSHADOW));

    TGdiSurface C(13, 13, EdgeBack);
    R = {0, 0, 13, 13};
    DrawFrameControl(C.DC, &R, DFC_BUTTON, DFCS_BUTTONCHECK);
    EXPECT_EQ(C.At(6, 6), GetSysColor(COLOR_WINDOW));
    DrawFrameControl(C.DC, &R, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    // Only the 9 x 9 pixels inside the two-pixel border are counted. The lower limit of 8 proves
    // that a tick is there without fixing its exact shape.
    int32_t Marks = 0;
    for (int32_t Y = 2; Y < 11; ++Y)
        for (int32_t X = 2; X < 11; ++X) Marks += C.At(X, Y) == GetSysColor(COLOR_BTNTEXT);
    EXPECT_GT(Marks, 8);

    for (UINT Kind : {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT}) {
        TGdiSurface A(16, 16, EdgeBack);
        R = {0, 0, 16, 16};
        ASSERT_TRUE(DrawFrameControl(A.DC, &R, DFC_SCROLL, Kind));
        // The rectangle starts inside out, so the first text-coloured pixel sets all four sides
        // through min and max. If no pixel matches it stays inverted and counts as empty.
        TRect Glyph{16, 16, 0, 0};
        for (int32_t Y = 0; Y < 16; ++Y)
            for (int32_t X = 0; X < 16; ++X)
                if (A.At(X, Y) == GetSysColor(COLOR_BTNTEXT)) Glyph = {std::min(Glyph.Left, X), std::min(Glyph.Top, Y),
                                                                       std::max(Glyph.Right, X + 1), std::max(Glyph.Bottom, Y + 1)};
        ASSERT_FALSE(Glyph.IsEmpty()) << Kind;
        const bool Vertical = Kind == DFCS_SCROLLUP || Kind == DFCS_SCROLLDOWN;
        // An up or down arrow is wider than it is high, and a left or right one higher than it is
        // wide.
        EXPECT_EQ(Vertical, Glyph.Width() > Glyph.Height()) << Kind;
    }
    TGdiSurface M(13, 13, EdgeBack);
    R = {0, 0, 13, 13};
    EXPECT_TRUE(DrawFrameControl(M.DC, &R, DFC_MENU, DFCS_MENUCHECK));
    EXPECT_EQ(M.At(0, 0), GdiWhite);
    EXPECT_TRUE(DrawFrameControl(M.DC, &R, DFC_CAPTION, DFCS_CAPTIONCLOSE));
    EXPECT_FALSE(DrawFrameControl(M.DC, &R, 99, 0));
}

TEST(GdiEdges, IconsDrawThroughTheirMask) {
    // Mask: 1 (keep) at the left pixel, 0 at the right; colour: black, red.
    const uint8_t MaskBits[] = {0x80, 0x00};
    HBITMAP Mask = CreateBitmap(2, 1, 1, 1, MaskBits);
    HBITMAP Color = CreateCompatibleBitmap(0, 2, 1);
    HDC MemDC = CreateCompatibleDC(0);
    HGDIOBJ Old = SelectObject(MemDC, Color);
    SetPixel(MemDC, 0, 0, GdiBlack);
    SetPixel(MemDC, 1, 0, GdiRed);
    // The colour bitmap is taken out of the DC before the DC is deleted and before the icon is
    // made from it.
    SelectObject(MemDC, Old);
    DeleteDC(MemDC);
    ICONINFO Info;
    Info.hbmMask = Mask;
    Info.hbmColor = Color;
    HICON Icon = CreateIconIndirect(Info);
    // The icon must hold its own copies of both bitmaps, because it is drawn below after these are
    // gone.
    DeleteObject(Mask);
    DeleteObject(Color);
    ASSERT_NE(Icon, 0u);
    TGdiSurface S(6, 2, GdiBlue);
    ASSERT_TRUE(DrawIcon(S.DC, 1, 0, Icon));
    // The 2 x 1 icon lands unscaled on x = 1 and x = 2: the mask keeps the blue at 1 and lets the
    // red through at 2.
    EXPECT_EQ(S.At(1, 0), GdiBlue);
    EXPECT_EQ(S.At(2, 0), GdiRed);
    S.Fill(GdiBlue);
    // Stretched to 4 x 2, each icon pixel covers a 2 x 2 block: columns 2 and 3 keep the blue and
    // columns 4 and 5 turn red.
    ASSERT_TRUE(DrawIconEx(S.DC, 2, 0, Icon, 4, 2, 0, 0, DI_NORMAL));
    EXPECT_EQ(S.Picture({0, 0, 6, 2}, {{GdiBlue, 'b'}, {GdiRed, 'r'}}), "bbbbrr\nbbbbrr\n");
    ICONINFO Back;
    ASSERT_TRUE(GetIconInfo(Icon, &Back));
    BITMAP B;
    GetObject(Back.hbmMask, sizeof(B), &B);
    EXPECT_EQ(B.bmBitsPixel, 1);
    // GetIconInfo hands out bitmaps that the caller has to delete; the icon itself is destroyed
    // separately.
    DeleteObject(Back.hbmMask);
    DeleteObject(Back.hbmColor);
    EXPECT_TRUE(DestroyIcon(Icon));
    EXPECT_FALSE(DrawIcon(S.DC, 0, 0, Icon));
}

TEST(GdiEdges, SystemColoursMetricsAndPalettes) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(64, 64, 64));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(99), 0u);
    LOGBRUSH LB;
    // GetObject returns the number of bytes written, so a full LOGBRUSH proves that the handle is
    // a real brush.
    ASSERT_EQ(GetObject(GetSysColorBrush(COLOR_HIGHLIGHT), sizeof(LB), &LB), static_cast<int32_t>(sizeof(LB)));
    EXPECT_EQ(LB.lbColor, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetSysColorBrush(99), 0u);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(12345), 0);

    LOGPALETTE LP;
    LP.palNumEntries = 3;
    LP.palPalEntry[0] = {255, 0, 0, 0};
    LP.palPalEntry[1] = {0, 255, 0, 0};
    LP.palPalEntry[2] = {0, 0, 255, 0};
    HPALETTE Pal = CreatePalette(LP);
    ASSERT_NE(Pal, 0u);
    PALETTEENTRY E[3];
    // Five entries are asked for from index 1, but only 1 and 2 exist, so the count is cut to 2
    // and E[1] holds palette entry 2, the blue one.
    EXPECT_EQ(GetPaletteEntries(Pal, 1, 5, E), 2u);
    EXPECT_EQ(E[1].peBlue, 255);
    // Green wins by a wide margin: its squared distance is 10² + 55² + 20² = 3525, against more
    // than 95000 for red and for blue.
    EXPECT_EQ(GetNearestPaletteIndex(Pal, RGB(10, 200, 20)), 1u);
    TGdiSurface S(2, 1);
    HPALETTE OldPal = SelectPalette(S.DC, Pal, 0);
    EXPECT_NE(OldPal, 0u);
    EXPECT_EQ(RealizePalette(S.DC), 0u);
    // The low part, 2, picks the third entry of the selected palette, and SetPixel returns the
    // colour found there instead of the coded value.
    EXPECT_EQ(SetPixel(S.DC, 0, 0, 0x01000002), GdiBlue);  // a palette index
    // The old palette goes back first so that Pal is no longer selected when it is deleted.
    SelectPalette(S.DC, OldPal, 0);
    EXPECT_TRUE(DeleteObject(Pal));
}

}  // namespace
