/*
 * Measures and paints the owner-drawn entries of styled menus, on menu bars as well as in
 * drop-downs and popups. Measuring turns caption, shortcut, pictures, notes and side bar into a
 * width and height. Drawing first finds the area of the whole drop-down, then paints an item in
 * layers: side bar, icon column, background, selection, picture, text. Each item paints its own
 * slice of gradients and images laid out over that whole area, so neighbouring rows join without
 * seams. Both paths take fonts, colours and sizes from the menu's styler and do nothing when there
 * is none, so their constants must stay in step.
 */
#include "styled/StyMenuDraw.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/Menu.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyMenuHooks.h"
#include "styled/StyMenuUtil.h"
#include "styled/StyMenus.h"
#include "rtl/Math.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/ImgList.h"
#include "ui/Screen.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cctype>

namespace StyMenus {

namespace MenuDrawImpl {

// This is two characters, a backslash and the letter n, as typed into a caption, not a newline.
// SplitNotes relies on that length when it steps on by 2.
constexpr const char* NotesBreak = "\\n";

// Null when the item's menu is not a styled one or has no styler yet; the measuring and drawing
// entry points return at once in that case.
TCustomStyMenuStyler* StylerOf(const TMenuItem* Item) {
    IStyledMenu* M = StyledMenuOf(Item);
    return M ? M->CurrentStyler() : nullptr;
}

bool NotesOn(const TMenuItem* Item, const std::string& Text) {
    IStyledMenu* M = StyledMenuOf(Item);
    return M && M->ShowNotes() && Text.find(NotesBreak) != std::string::npos;
}

// The text before the first notes break, and the pieces after it.
std::vector<std::string> SplitNotes(const std::string& Text) {
    // There is at least one piece, so callers may use Pieces[0] and back() unchecked. "Open\nLoads
    // a file" gives "Open" and "Loads a file"; a caption that ends in a break gives an empty last
    // piece.
    std::vector<std::string> Pieces;
    size_t Start = 0;
    for (size_t At; (At = Text.find(NotesBreak, Start)) != std::string::npos; Start = At + 2)
        Pieces.push_back(Text.substr(Start, At - Start));
    Pieces.push_back(Text.substr(Start));
    return Pieces;
}

int TextHeightIn(TCanvas* Canvas, TFont* Font, const char* Text) {
    TFont Saved;
    Saved.Assign(Canvas->Font());
    Canvas->Font()->Assign(Font);
    const int H = Canvas->TextHeight(Text);
    Canvas->Font()->Assign(&Saved);
    return H;
}

// One-line extent of Text in the canvas font (accelerator marks not counted).
TSize TextSize(TCanvas* Canvas, const std::string& Text) {
    // Empty text is measured as a space to get a real line height, while its width is still
    // reported as 0.
    TRect R;
    DrawText(Canvas->Handle(), Text.empty() ? " " : Text, &R, DT_CALCRECT | DT_SINGLELINE);
    return {Text.empty() ? 0 : R.Width(), R.Height()};
}

TCustomImageList* ImagesOf(const TMenuItem* Item) {
    TMenu* M = Item->GetParentMenu();
    return M ? M->Images() : nullptr;
}

// A null list counts as out of range, so callers can pass the result of a lookup without testing
// it first.
bool InRange(const TCustomImageList* List, int Index) { return List && Index >= 0 && Index < List->Count(); }

// The list of the item's picture: the menu's images, else the images of its action's list.
TCustomImageList* PictureList(const TMenuItem* Item) {
    if (InRange(ImagesOf(Item), Item->ImageIndex())) return ImagesOf(Item);
    auto* Action = dynamic_cast<TCustomAction*>(Item->Action());
    TCustomImageList* Images = Action && Action->ActionList() ? Action->ActionList()->Images() : nullptr;
    return InRange(Images, Item->ImageIndex()) ? Images : nullptr;
}

// System colour constants are resolved first, because two different constants can stand for the
// same RGB value under the user's colour scheme.
bool ResolvedEqual(TColor A, TColor B) { return ColorToRGB(A) == ColorToRGB(B); }


void Line(TCanvas* Canvas, int X1, int Y1, int X2, int Y2, TColor Color) {
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(Color);
    Canvas->MoveTo(X1, Y1);
    Canvas->LineTo(X2, Y2);
}

// Runs Paint with the DC's own clip lifted (the item's clip of the menu layer), as the side bar
// and the bar's last gradient reach beyond their item.
template <class F>
void Unclipped(TCanvas* Canvas, F&& Paint) {
    // SaveDC and RestoreDC bracket the call, so the clip region comes back afterwards, together
    // with DC settings that Paint changed in between.
    const HDC DC = Canvas->Handle();
    const int Saved = SaveDC(DC);
    SelectClipRgn(DC, 0);
    Paint();
    RestoreDC(DC, Saved);
}

// The menu handle that holds the item's entry.
HMENU ParentHandle(const TMenuItem* Item) {
    // The menu's root item has no parent and gives 0. An item directly under the root lies in the
    // menu's own handle; a deeper one lies in the submenu handle of its parent item.
    const TMenuItem* Parent = Item->Parent();
    if (!Parent) return 0;
    if (Parent->Parent()) return Parent->Handle();
    TMenu* M = Item->GetParentMenu();
    return M ? M->Handle() : 0;
}

// The union of the shown items of the item's drop-down, in the coordinates of Wnd's client area.
// It holds while the drop-down is shown: it is found again at the first item drawn in a window
// not hooked yet (a drop-down newly shown) or for another menu, window or number of items.
TRect MenuArea(const TMenuItem* Item, HWND Wnd, const TRect& Fallback) {
    struct TKnownArea {
        HMENU Menu = 0;
        HWND Wnd = 0;
        int Count = 0;
        TRect Area;
    };
    // One entry is enough as a cache: the items of a drop-down are drawn one after another, and
    // another menu, window or item count replaces it.
    static TKnownArea Known;
    const HMENU Menu = ParentHandle(Item);
    TRect Area;
    bool Any = false;
    // A missing menu or an invalid window gives a count of 0, which skips the cache and the loop
    // and ends in Fallback.
    const int Count = Menu && IsWindow(Wnd) ? GetMenuItemCount(Menu) : 0;
    const bool Shown = Count > 0 && IsMenuWindowHooked(Wnd);
    if (Shown && Known.Menu == Menu && Known.Wnd == Wnd && Known.Count == Count) return Known.Area;
    // The union on the screen, then moved into the window once.
    for (int I = 0; I < Count; ++I) {
        TRect R;
        if (!GetMenuItemRect(0, Menu, static_cast<UINT>(I), R)) continue;
        // The first rectangle is taken as it is, since a union with the empty starting Area would
        // stretch to the screen's origin. Rows (100,50,300,72) and (100,72,300,94) give
        // (100,50,300,94).
        Area = Any ? TRect(std::min(Area.Left, R.Left), std::min(Area.Top, R.Top), std::max(Area.Right, R.Right),
                           std::max(Area.Bottom, R.Bottom))
                   : R;
        Any = true;
    }
    if (!Any) return Fallback;
    TPoint Corners[2] = {Area.TopLeft(), Area.BottomRight()};
    MapWindowPoints(0, Wnd, Corners, 2);
    Area = TRect(Corners[0], Corners[1]);
    // MeasureMenuItem adds HiddenStrip to the width of drop-down items; it is taken off here so
    // that gradients and backgrounds are laid out over the remaining width.
    Area.Right -= HiddenStrip;
    Known = {Menu, Wnd, Count, Area};
    return Area;
}

// ---- Side bar ----

void DrawSideBarCaption(TCanvas* Canvas, TCustomStyMenuStyler* S, const TRect& B) {
    // Places the caption as vertical text. X and Y are first worked out for text that runs upwards
    // from its bottom end, then shifted if it runs downwards. The extent is measured with the
    // unrotated font, so Cx is the length along the bar and Cy the thickness across it.
    TSideBar* Bar = S->SideBar();
    if (Bar->Caption().empty()) return;
    Canvas->Font()->Assign(Bar->Font());
    const TSize Extent = Canvas->TextExtent(Bar->Caption());
    const int Cx = Extent.cx, Cy = Extent.cy, H = B.Height();
    const bool Down = Bar->Direction() == dUpToDown;
    int X = static_cast<int>(Round((Bar->Size() - Cy) / 2.0 - 0.5));
    int Y;
    const TCaptionAlignment A = Bar->Alignment();
    if (A == caCenter) {
        // With a bar height of 200 and a caption length of 81, Y is 140 and upward text covers 140
        // to 59. For downward text Cx is subtracted below, so it starts at 59 and covers the same
        // stretch.
        Y = static_cast<int>(Round((H + Cx) / 2.0 - 0.5));
    } else if ((A == caRight && !Down) || (A == caLeft && Down)) {
        // The caption sits at the top end here: upward text finishes CaptionMargin below the top,
        // and downward text starts there once Cx has been taken off.
        Y = Bar->CaptionMargin() + Cx;
    } else {
        // The caption sits at the bottom end, and moves up by the picture's height when the bar's
        // picture occupies a bottom corner, so the two don't overlap.
        Y = H - Bar->CaptionMargin();
        const TBackgroundPosition P = Bar->Image()->Position();
        if (Bar->Image()->HasImage() && (P == bpBottomLeft || P == bpBottomRight))
            Y -= Bar->Image()->Image()->Graphic()->Height();
    }
    // Text turned by -90 degrees has its top edge facing right, so the origin moves from the left
    // side of the strip to the right and from the lower end to the upper.
    if (Down) {
        Y -= Cx;
        X += Cy + 1;
    }
    const HDC DC = Canvas->Handle();
    const TGdiObjectOwner Font(CreateRotatedFont(Bar->Font(), Down ? -90 : 90));
    const int Saved = SaveDC(DC);
    IntersectClipRect(DC, B.Left, B.Top, B.Right, B.Bottom + 1);
    // The owner of the rotated font is declared before the selection, so the font outlives it; GDI
    // must not delete a font that is still selected into a DC.
    TObjectSelection FontSelected(DC, Font);
    SetBkMode(DC, TRANSPARENT);
    // The shadow goes first, Depth pixels to the right and up, so that the caption itself is
    // painted over it.
    if (Bar->ShadowColor() != clNone) {
        SetTextColor(DC, ColorToRGB(Bar->ShadowColor()));
        TextOut(DC, B.Left + X + Bar->Depth(), B.Top + Y - Bar->Depth(), Bar->Caption());
    }
    SetTextColor(DC, ColorToRGB(Bar->Font()->Color()));
    TextOut(DC, B.Left + X, B.Top + Y, Bar->Caption());
    SetBkMode(DC, OPAQUE);
    FontSelected.restore();
    RestoreDC(DC, Saved);
}

// P is the area of the whole drop-down, not of one row: the bar is painted in one go over its full
// height. The splitter takes the rightmost SplitterWidth pixels of B, which the border frame
// leaves out.
void DrawSideBar(TCanvas* Canvas, TCustomStyMenuStyler* S, const TRect& P) {
    TSideBar* Bar = S->SideBar();
    TRect B = P;
    B.Right = B.Left + Bar->Size() + Bar->SplitterWidth();
    Bar->SetPopupHeight(P.Height());
    Unclipped(Canvas, [&] {
        DrawMenuBackground(Canvas, B, Bar->Background(), true);
        if (Bar->Image()->Color() != clNone) DrawMenuBackground(Canvas, B, Bar->Image(), true);
        DrawSideBarCaption(Canvas, S, B);
        if (Bar->BorderColor() != clNone)
            FrameRectIn(Canvas->Handle(), TRect(B.Left, B.Top, B.Right - Bar->SplitterWidth(), B.Bottom), Bar->BorderColor());
        if (Bar->SplitterColor() != clNone)
            DrawGradientLine(Canvas, TRect(B.Right - Bar->SplitterWidth(), B.Top, B.Right, B.Bottom),
                             Bar->SplitterMargin(), Bar->SplitterGradientWidth(), Bar->SplitterGradientType(),
                             gdVertical, Bar->SplitterColor(), Bar->SplitterColorTo());
    });
}

// ---- Bar items ----

// The window whose menu bar shows the item's menu: the form's (an MDI child's menu shows in its
// MDI frame).
HWND MenuWindow(const TMenuItem* Item) {
    auto* Main = dynamic_cast<TMainMenu*>(Item->GetParentMenu());
    TCustomForm* F = Main ? Main->Form() : nullptr;
    // Asking HandleAllocated first avoids creating the form's window merely by reading its Handle.
    // The 0 returned here makes DrawBarBackground report that there is no window.
    if (!F || !F->HandleAllocated()) return 0;
    if (F->FormStyle() == fsMDIChild && Application && Application->MainForm() &&
        Application->MainForm()->HandleAllocated())
        return Application->MainForm()->Handle();
    return F->Handle();
}

// Whether the item is the last owner-drawn entry of the window's menu bar.
bool IsLastOwnerDrawn(const TMenuItem* Item, HWND Wnd) {
    const HMENU Bar = GetMenu(Wnd);
    // Walks from the end, and the first entry whose type is exactly MFT_OWNERDRAW decides the
    // answer. An entry with a submenu can also be matched by its submenu handle, others by
    // command. Without a menu bar the count is -1 and the loop does not run.
    for (int I = GetMenuItemCount(Bar) - 1; I >= 0; --I) {
        MENUITEMINFO Info;
        Info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfo(Bar, static_cast<UINT>(I), 1, Info) || Info.fType != MFT_OWNERDRAW) continue;
        return Info.wID == Item->Command() || (Info.hSubMenu && Info.hSubMenu == Item->Handle());
    }
    return false;
}

// The bar item's background; false when the bar's window is not (yet) a window, and nothing
// more is drawn.
bool DrawBarBackground(TMenuItem* Item, TCanvas* Canvas, const TRect& Q, TCustomStyMenuStyler* S,
                       TOwnerDrawState State) {
    TRootItem* Root = S->RootItem();
    // Selection wins over hot light, and hot light over the plain bar colour, so an item in both
    // states gets the selected look.
    if (State & odSelected) {
        DrawMirrorBox(Canvas, Q, true, Root->SelectedBorderColor(), Root->SelectedGradientDirection(),
                      Root->SelectedColor(), Root->SelectedColorTo(), Root->SelectedColorMirror(),
                      Root->SelectedColorMirrorTo());
        // An item with a drop-down gets its bottom edge painted over in the drop-down's background
        // colour, so the box looks open towards the menu below it.
        if (Item->Count() > 0) Line(Canvas, Q.Left, Q.Bottom - 1, Q.Right - 1, Q.Bottom - 1, S->Background()->Color());
        return true;
    }
    if (State & odHotLight) {
        DrawMirrorBox(Canvas, Q, true, Root->HoverBorderColor(), Root->HoverGradientDirection(), Root->HoverColor(),
                      Root->HoverColorTo(), Root->HoverColorMirror(), Root->HoverColorMirrorTo());
        return true;
    }
    // No colour means that the bar's existing surface stays visible; the result is still true, so
    // picture and text are drawn.
    if (Root->Color() == clNone) return true;
    const HWND Wnd = MenuWindow(Item);
    if (!IsWindow(Wnd)) return false;
    // The bar's client area stands for the window's: the gradient runs across the whole bar.
    TRect A;
    if (!GetClientRect(GetMenuBarWindow(Wnd), A)) GetClientRect(Wnd, A);
    TRect Fill = Q;
    // The last item also fills the empty rest of the bar up to its right edge. That lies outside
    // the item's own clip, hence Unclipped.
    if (IsLastOwnerDrawn(Item, Wnd)) {
        Fill.Right = A.Right;
        Unclipped(Canvas, [&] {
            FillGradientPart(Canvas, A, Root->GradientDirection(), Root->Color(), Root->ColorTo(), Fill);
        });
    } else {
        FillGradientPart(Canvas, A, Root->GradientDirection(), Root->Color(), Root->ColorTo(), Fill);
    }
    return true;
}

// ---- Item content ----

struct TPictureCell {
    TRect G;  // the square cell
    // At most one of List, Bitmap and Check is set: an image from a list comes before the item's
    // own bitmap, and the check glyph appears only without either.
    TCustomImageList* List = nullptr;
    bool Bitmap = false;
    bool Check = false;
};

TPictureCell PictureCell(TMenuItem* Item, const TRect& Q, TCustomStyMenuStyler* S, bool Bar) {
    TPictureCell C;
    TRect G(Q.Left, Q.Top + 1, Q.Left + S->IconBar()->Size(), Q.Bottom - 1);
    // The cell is the largest square that fits the icon column and the row less one pixel above
    // and below. A 24 pixel column in a 22 pixel row gives a 20 pixel square.
    const int Side = std::min(G.Width(), G.Height());
    C.G = CenterRect(G, Side, Side);
    C.List = PictureList(Item);
    C.Bitmap = !C.List && Item->HasBitmap();
    C.Check = Item->Checked() && !Bar && !C.List && !Item->HasBitmap();
    return C;
}

// A selected item takes the box colours from SelectedItem, others from IconBar. A disabled item
// passes Fill as false.
void DrawMarkBox(TCanvas* Canvas, const TRect& G, TCustomStyMenuStyler* S, bool Radio, TOwnerDrawState State) {
    TCheckRadioBar* Src = (State & odSelected) ? static_cast<TCheckRadioBar*>(S->SelectedItem())
                                               : static_cast<TCheckRadioBar*>(S->IconBar());
    const bool Fill = !(State & odDisabled);
    if (Radio)
        DrawGradientBox(Canvas, G, Fill, Src->RadioBorder(), Src->RadioGradientDirection(), Src->RadioColor(),
                        Src->RadioColorTo());
    else
        DrawGradientBox(Canvas, G, Fill, Src->CheckBorder(), Src->CheckGradientDirection(), Src->CheckColor(),
                        Src->CheckColorTo());
}

// The bitmap belongs to the item or to the styler's glyphs, so its transparency settings are
// changed just for this one draw and put back afterwards.
void DrawTransparent(TCanvas* Canvas, int X, int Y, TBitmap* Bitmap) {
    const bool Was = Bitmap->Transparent();
    const TTransparentMode Mode = Bitmap->TransparentMode();
    Bitmap->SetTransparentMode(tmAuto);
    Bitmap->SetTransparent(true);
    Canvas->Draw(X, Y, Bitmap);
    Bitmap->SetTransparent(Was);
    Bitmap->SetTransparentMode(Mode);
}

// Draws the picture column; returns the width of the picture box (for a bar item's text).
int DrawPicture(TMenuItem* Item, TCanvas* Canvas, const TRect& Q, TCustomStyMenuStyler* S, bool Bar,
                TOwnerDrawState State) {
    const TPictureCell C = PictureCell(Item, Q, S, Bar);
    if (!C.List && !C.Bitmap && !C.Check) return 0;
    // The box has to be painted before the picture, which then lies on top of it; this is how a
    // checked item with a picture of its own shows its state.
    if (Item->Checked()) DrawMarkBox(Canvas, C.G, S, false, State);
    if (C.List) {
        TCustomImageList* L = C.List;
        TRect Box = CenterRect(C.G, L->Width(), L->Height());
        // On the bar the picture stands 6 pixels from the item's left edge instead of in an icon
        // column; its vertical position stays centred.
        if (Bar) Box = Bounds(Q.Left + 6, Box.Top, L->Width(), L->Height());
        IStyledMenu* M = StyledMenuOf(Item);
        TCustomImageList* Disabled = M ? M->DisabledImages() : nullptr;
        // Pictures from the separate disabled list are drawn as enabled, since that list supplies
        // the disabled look. Without such a list the normal one is told the item's state instead.
        if (!Item->Enabled() && Disabled)
            Disabled->Draw(Canvas, Box.Left, Box.Top, Item->ImageIndex(), true);
        else
            L->Draw(Canvas, Box.Left, Box.Top, Item->ImageIndex(), Item->Enabled());
        return Box.Width();
    }
    TRect Box = CenterRect(C.G, 16, 16);
    if (Bar) Box = Bounds(Q.Left + 6, Box.Top, 16, 16);
    if (C.Bitmap) {
        DrawTransparent(Canvas, Box.Left, Box.Top, Item->Bitmap());
        return Box.Width();
    }
    // The check glyph.
    DrawMarkBox(Canvas, C.G, S, Item->RadioItem(), State);
    if (State & odSelected) FrameRectIn(Canvas->Handle(), Q, S->SelectedItem()->BorderColor());
    TBitmap* Glyph = Item->RadioItem() ? S->Glyphs()->Radio() : S->Glyphs()->Check();
    SetTextColor(Canvas->Handle(), GetSysColor(COLOR_BTNTEXT));
    DrawTransparent(Canvas, Box.Left, Box.Top, Glyph);
    return Box.Width();
}

// Popup menus follow their own alignment, while the drop-downs of a main menu are left-aligned.
// The result is an exact DT_ value, which DrawItemContent compares with DT_RIGHT to place the
// submenu arrow.
UINT AlignmentFormat(const TMenuItem* Item, bool Bar) {
    if (Bar) return DT_CENTER;
    if (auto* Popup = dynamic_cast<TPopupMenu*>(Item->GetParentMenu()))
        return Popup->Alignment() == paRight ? DT_RIGHT : Popup->Alignment() == paCenter ? DT_CENTER : DT_LEFT;
    return DT_LEFT;
}

// Paints background, picture, arrow, caption and shortcut in that order. The picture must come
// before the text, because its width shifts the caption of a bar item.
void DrawItemContent(TMenuItem* Item, TCanvas* Canvas, const TRect& Q, TCustomStyMenuStyler* S,
                     TOwnerDrawState State) {
    const bool Bar = IsBarItem(Item);
    if (Bar) {
        if (!DrawBarBackground(Item, Canvas, Q, S, State)) return;
    } else if (State & odSelected) {
        TSelectedItem* Sel = S->SelectedItem();
        DrawMirrorBox(Canvas, Q, true, Sel->BorderColor(), Sel->GradientDirection(), Sel->Color(), Sel->ColorTo(),
                      Sel->ColorMirror(), Sel->ColorMirrorTo());
    }
    const int PictureWidth = DrawPicture(Item, Canvas, Q, S, Bar, State);
    const UINT Align = AlignmentFormat(Item, Bar);
    if (!Bar && Item->Count() > 0) {
        // The arrow goes to the left side of a right-aligned popup and to the right side
        // otherwise. In a row from 0 to 22 its 3 by 6 box starts at (0 + 22 - 5) / 2 = 8, and the
        // glyph is centred in that box.
        const int Left = Align == DT_RIGHT ? Q.Left + 5 : Q.Right - 8;
        const TRect Box = Bounds(Left, (Q.Top + Q.Bottom - 5) / 2, 3, 6);
        TBitmap* Arrow = S->Glyphs()->SubMenu();
        SetTextColor(Canvas->Handle(), 0);
        DrawTransparent(Canvas, Box.Left + (Box.Width() - Arrow->Width()) / 2,
                        Box.Top + (Box.Height() - Arrow->Height()) / 2, Arrow);
    }
    TRect T = Q;
    // Drop-down text starts 8 pixels after the icon column, whether or not the item has a picture,
    // so that captions line up. With a 24 pixel column that is 32 pixels from Q.Left.
    if (!Bar) T.Left = Q.Left + S->IconBar()->Size() + 8;
    else if (PictureWidth > 0) T.Left = Q.Left + PictureWidth;
    const UINT Format = Align | DT_SINGLELINE | DT_EXPANDTABS;
    if (State & odDefault) Canvas->Font()->SetStyle({fsBold});
    // The caption takes two calls: the first selects the font and measures into M, the second
    // draws with the font already chosen. A 13 pixel text in a 22 pixel row moves down by 4.
    // Captions with notes and anti-aliased text leave M equal to T, so the centring below shifts
    // them by 0.
    TRect M = T;
    DrawMenuItemText(Item, Canvas, Item->Caption(), Format | DT_CALCRECT | DT_NOCLIP, State, M);
    M = Bounds(T.Left, T.Top + (T.Height() - M.Height()) / 2, M.Width(), M.Height());
    // A bar item gets the full width back, because DT_CENTER needs the whole item to centre in
    // rather than the measured text width.
    if (Bar) {
        M.Left = T.Left;
        M.Right = T.Right;
    }
    DrawMenuItemText(Item, Canvas, Item->Caption(), Format, State, M, true);
    if (!Bar && Item->GetShortCut() != scNone) {
        IStyledMenu* Menu = StyledMenuOf(Item);
        // Anti-aliased, the measuring pass leaves M whole: the shortcut begins where the
        // caption's first line ends in the GDI measure.
        int Start = M.Right;
        if (S->AntiAlias() != TAntiAlias::aaNone) {
            const std::string& Caption = Item->Caption();
            Start = T.Left + TextSize(Canvas, NotesOn(Item, Caption) ? SplitNotes(Caption)[0] : Caption).cx;
        }
        TRect K(Start, M.Top, T.Right - 10, M.Bottom);
        // The font is selected afresh for the shortcut, because drawing a caption with notes
        // leaves the notes font on the canvas.
        DrawMenuItemText(Item, Canvas, MenuShortCutText(Item->GetShortCut(), Menu && Menu->IntlKeybShortCuts()),
                         DT_RIGHT, State, K);
    }
}

void DrawSeparator(TCanvas* Canvas, const TRect& Q, TCustomStyMenuStyler* S) {
    TSeparator* Sep = S->Separator();
    TRect R = Q;
    R.Left += S->IconBar()->Size();
    // Halving Width down above Mid and up below it keeps the exact thickness. For Width 3 in a row
    // of 5, Mid is 2 and the line covers 1 to 4; for Width 1 in a row of 3, it covers 1 to 2.
    const int Mid = R.Top + R.Height() / 2;
    R.Top = Mid - Sep->Width() / 2;
    R.Bottom = Mid + (Sep->Width() + 1) / 2;
    DrawGradientLine(Canvas, R, Sep->Margin(), Sep->GradientWidth(), Sep->GradientType(), Sep->GradientDirection(),
                     Sep->Color(), Sep->ColorTo());
}

// The font and colour of the item's text (the canvas keeps the system menu font it came with
// for the system font).
void SelectTextFont(TMenuItem* Item, TCanvas* Canvas, TCustomStyMenuStyler* S, TOwnerDrawState State) {
    const bool Selected = (State & odSelected) != 0;
    if (IsBarItem(Item)) {
        TRootItem* Root = S->RootItem();
        Canvas->Font()->Assign(Root->UseSystemFont() ? Screen->MenuFont() : Root->Font());
        // The selected colour is tried before the hover colour, and clNone keeps the colour that
        // came with the assigned font.
        if (Selected && Root->SelectedTextColor() != clNone)
            Canvas->Font()->SetColor(Root->SelectedTextColor());
        else if ((State & odHotLight) && Root->HoverTextColor() != clNone)
            Canvas->Font()->SetColor(Root->HoverTextColor());
    } else if (!Selected) {
        Canvas->Font()->Assign(S->UseSystemFont() ? Screen->MenuFont() : S->Font());
    } else {
        TSelectedItem* Sel = S->SelectedItem();
        Canvas->Font()->Assign(Sel->UseSystemFont() ? Screen->MenuFont() : Sel->Font());
    }
    // Bold is added to the existing style rather than replacing it. It must follow the Assign
    // calls above, which overwrite the whole font.
    if (Item->Default()) Canvas->Font()->SetStyle(Canvas->Font()->Style() + TFontStyles{fsBold});
}

// The colour of a disabled item's text.
TColor DisabledTextColor(TOwnerDrawState State) {
    if (!(State & odSelected)) return clBtnShadow;
    // When the highlight has the same RGB value as the shadow colour, grey text would vanish on
    // the selection, so the lighter colour is used.
    return ResolvedEqual(clHighlight, clBtnShadow) ? clBtnHighlight : clBtnShadow;
}

// Text through GDI+ in the canvas font (its face and size, regular style), the font colour and
// the hotkey marks shown; without wrapping; vertically centred when LineCentre, horizontally when
// Centre. Every GDI+ object is freed on return.
void DrawTextAntiAliased(TCanvas* Canvas, TAntiAlias Mode, const std::string& Text, const TRect& R, bool LineCentre,
                         bool Centre) {
    TFont* Font = Canvas->Font();
    const TColor Color = Font->Color();
    TGPGraphics G(Canvas->Handle());
    TGPFontFamily Family(QString::fromStdString(Font->Name()).toStdU16String());
    TGPFont GPFont(&Family, float(Font->Size()), 0, UnitPoint);
    G.SetTextRenderingHint(Mode == TAntiAlias::aaClearType ? TextRenderingHintClearTypeGridFit
                                                            : TextRenderingHintAntiAlias);
    TGPStringFormat Format(StringFormatFlagsNoWrap);
    Format.SetHotkeyPrefix(HotkeyPrefixShow);
    if (LineCentre) Format.SetLineAlignment(StringAlignmentCenter);
    if (Centre) Format.SetAlignment(StringAlignmentCenter);
    TGPSolidBrush Brush(ColorToARGB(Color));
    G.DrawAnsiString(Text, int32_t(Text.size()), &GPFont,
                     MakeFloatRect(float(R.Left), float(R.Top), float(R.Width()), float(R.Height())), &Format, &Brush);
}

// The height of "gh" in the canvas font as GDI+ measures it.
int AntiAliasedLineHeight(TCanvas* Canvas) {
    TFont* Font = Canvas->Font();
    TGPGraphics G(Canvas->Handle());
    TGPFontFamily Family(QString::fromStdString(Font->Name()).toStdU16String());
    TGPFont GPFont(&Family, float(Font->Size()), 0, UnitPoint);
    TGPFloatRect Bounds;
    // "gh" has both an ascender and a descender. The 4096 by 4096 layout box is large enough not
    // to constrain the measurement.
    G.MeasureString(u"gh", 2, &GPFont, MakeFloatRect(0, 0, 4096, 4096), nullptr, Bounds);
    return static_cast<int>(Round(Bounds.Height));
}

}  // namespace MenuDrawImpl

using namespace MenuDrawImpl;

// ---- Item kinds ----

bool IsBarItem(const TMenuItem* Item) {
    // True just for direct children of a main menu's root; a null item, an item of a popup menu
    // and an item inside a drop-down give false.
    const TMenu* M = Item ? Item->GetParentMenu() : nullptr;
    return M && Item->Parent() == M->Items() && dynamic_cast<const TMainMenu*>(M);
}

int ItemDepth(const TMenuItem* Item) {
    // Starting at -1 discounts the menu's root: a top-level item gives 0, an item of its submenu
    // 1. The root itself would stay at -1 and is raised to 0.
    int Depth = -1;
    for (const TMenuItem* P = Item->Parent(); P; P = P->Parent()) ++Depth;
    return std::max(Depth, 0);
}

// Tells whether the item lies in a later column of its drop-down: it starts one itself, or a
// visible sibling before it does. Hidden siblings are skipped. Measuring and drawing both use this
// to keep the side bar's space to the first column.
bool IsAfterBreak(const TMenuItem* Item) {
    const TMenuItem* Parent = Item->Parent();
    if (Item->Break() != mbNone) return true;
    if (!Parent) return false;
    for (int I = 0; I < Parent->Count() && Parent->Items(I) != Item; ++I)
        if (Parent->Items(I)->Visible() && Parent->Items(I)->Break() != mbNone) return true;
    return false;
}

// A null parent gives null, as does a parent without visible children.
TMenuItem* FirstVisibleItem(const TMenuItem* Parent) {
    for (int I = 0; Parent && I < Parent->Count(); ++I)
        if (Parent->Items(I)->Visible()) return Parent->Items(I);
    return nullptr;
}

bool SideBarShown(const TMenuItem* Item) {
    TCustomStyMenuStyler* S = StylerOf(Item);
    if (!S || !S->SideBar()->Visible() || IsBarItem(Item)) return false;
    const TMenu* M = Item->GetParentMenu();
    const bool Main = dynamic_cast<const TMainMenu*>(M) != nullptr;
    switch (S->SideBar()->VisibleIn()) {
    case viFirstVisible:
        // The item qualifies when its drop-down belongs to the first visible item of the bar;
        // popup menus never do in this mode.
        return Main && Item->Parent() == FirstVisibleItem(M->Items());
    case viFirstLevel:
        // In a main menu the first level is the drop-down directly under a bar item, one step
        // below the root's children; in a popup menu it is the root's own list.
        return Main ? Item->Parent() && Item->Parent()->Parent() == M->Items() : Item->Parent() == M->Items();
    case viAnyLevel:
        return true;
    }
    return false;
}

// ---- Measuring ----

void MeasureMenuItem(TMenuItem* Item, TCanvas* Canvas, int& Width, int& Height, bool SideBarShown) {
    // Width and Height are passed in and out: without a styler they stay as the caller set them,
    // and several branches below build on the incoming height.
    TCustomStyMenuStyler* S = StylerOf(Item);
    if (!S) return;
    const bool Bar = IsBarItem(Item);
    if (Bar) {
        NONCLIENTMETRICS Metrics;
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(Metrics), &Metrics, 0);
        Height = Metrics.iMenuHeight;
        Width = Metrics.iMenuWidth;
    }
    if (Item->IsLine()) {
        // A separator returns early, so icon column, side bar and text add nothing to it. A line
        // of thickness 1 gives a row of 3.
        Height = S->Separator()->Width() + 2;
        Width = -2;
        return;
    }
    if (!Bar) Width = S->IconBar()->Size();
    TCustomImageList* Images = ImagesOf(Item);
    // In a drop-down the image list's height counts even for items without an image, which keeps
    // the rows alike. A bar item needs an image index of its own.
    if (Images && (Item->ImageIndex() >= 0 || !Bar)) {
        if (Bar) Width = Images->Width();
        else Height = std::max(Height, Images->Height());
    } else if (Item->HasBitmap()) {
        if (Bar) Width = 16;
        else Height = std::max(Height, 16);
    } else {
        // The -7 cancels the 7 added to the text width further down, so a bar item without a
        // picture asks for exactly the width of its text.
        if (Bar) Width = -7;
        else Height -= 3;
    }
    if (!Bar) {
        Width += 15;
        Height += 5;
    }
    const std::string& Caption = Item->Caption();
    const bool Notes = NotesOn(Item, Caption);
    // With notes on, the part before the first break shares its line with the shortcut; the notes
    // are measured separately at the end.
    std::string Text = Notes ? Caption.substr(0, Caption.find(NotesBreak)) : Caption;
    IStyledMenu* Menu = StyledMenuOf(Item);
    // Menu cannot be null here, because the styler tested above was reached through the same
    // StyledMenuOf call.
    if (Item->GetShortCut() != scNone) Text += MenuShortCutText(Item->GetShortCut(), Menu->IntlKeybShortCuts());
    if (Bar) {
        if (!S->RootItem()->UseSystemFont()) Canvas->Font()->Assign(S->RootItem()->Font());
    } else if (!S->UseSystemFont()) {
        Canvas->Font()->Assign(S->Font());
    } else if (!S->SelectedItem()->UseSystemFont()) {
        // If only the selected look has its own font, that font is measured, so the row has room
        // for the text once it is selected.
        Canvas->Font()->Assign(S->SelectedItem()->Font());
    }
    const TSize Extent = TextSize(Canvas, Text);
    Width += Extent.cx + 7;
    // With a font of the styler's own, the text height plus 6 replaces the height built up so far,
    // including the part that came from images.
    if (!S->UseSystemFont()) Height = Extent.cy + 6;
    if (Bar) return;
    if (Item->GetShortCut() & scWin) Width += TextSize(Canvas, "Win+").cx;
    // This is the same condition and the same sum that DrawMenuItemIn uses to move the item to the
    // right of the side bar; change both together.
    if (SideBarShown && !IsAfterBreak(Item)) Width += S->SideBar()->Size() + S->SideBar()->SplitterWidth();
    if (Height % 2) ++Height;
    Width += HiddenStrip;
    if (!Notes) return;
    Canvas->Font()->Assign(S->NotesFont());
    const int LineHeight = Canvas->TextHeight("gh");
    const std::vector<std::string> Pieces = SplitNotes(Caption);
    // One notes line is added for each break, so three pieces add two lines: a row of 22 with 13
    // pixel notes lines becomes 48. NotesOn guarantees at least two pieces.
    for (size_t I = 0; I + 1 < Pieces.size(); ++I) {
        Width = std::max(Width, TextSize(Canvas, Pieces[I]).cx);
        Height += LineHeight;
    }
    if (!Pieces.back().empty())
        Width = std::max(Width, TextSize(Canvas, Pieces.back()).cx + S->IconBar()->Size() + 32);
}

// ---- Drawing ----

void DrawMenuItem(TMenuItem* Item, TCanvas* Canvas, TRect ItemRect, bool SideBarShown, TOwnerDrawState State) {
    // A bar item needs no common area and stands for itself. For the others, the window behind the
    // canvas's DC is the drop-down being drawn.
    const TRect Area =
        IsBarItem(Item) ? ItemRect : MenuArea(Item, WindowFromDC(Canvas->Handle()), ItemRect);
    DrawMenuItemIn(Item, Canvas, ItemRect, Area, SideBarShown, State);
}

// R is the item's row and P the area of the whole drop-down, both in the canvas's coordinates. Q
// is the row without the side bar's space; everything except the side bar is laid out from Q.
void DrawMenuItemIn(TMenuItem* Item, TCanvas* Canvas, TRect R, TRect P, bool SideBarShown, TOwnerDrawState State) {
    TCustomStyMenuStyler* S = StylerOf(Item);
    if (!S) return;
    TRect Q = R;
    const bool LaidOut = SideBarShown && !IsAfterBreak(Item);
    if (LaidOut) Q.Left = R.Left + S->SideBar()->Size() + S->SideBar()->SplitterWidth();
    if (!IsBarItem(Item)) {
        // The first visible item paints the side bar for the whole drop-down. The other rows of
        // that column merely keep clear of it, so the bar is not painted again with each of them.
        if (LaidOut && Item == FirstVisibleItem(Item->Parent())) DrawSideBar(Canvas, S, P);
        TIconBar* Icons = S->IconBar();
        // The gradient is laid out over the full height of P while only Q is filled, so the rows
        // show successive parts of one gradient.
        const TRect I(Q.Left, P.Top, Q.Left + Icons->Size(), P.Bottom);
        FillGradientPart(Canvas, I, Icons->GradientDirection(), Icons->Color(), Icons->ColorTo(), Q);
        if (Icons->SeparatorColor() != clNone) Line(Canvas, I.Right - 1, Q.Top, I.Right - 1, Q.Bottom, Icons->SeparatorColor());
        TBackground* Back = S->Background();
        TRect K = Q;
        K.Left = I.Right;
        const TRect F(I.Right, P.Top, Q.Right, P.Bottom);
        // With margins the row is first filled with the plain background colour, then K shrinks,
        // so gradient and image cover just the inner part and the colour remains as a rim.
        if (Back->MarginX() > 0 || Back->MarginY() > 0) {
            Canvas->Brush()->SetStyle(bsSolid);
            Canvas->Brush()->SetColor(Back->Color());
            Canvas->FillRect(K);
            K = TRect(K.Left + Back->MarginX(), K.Top + Back->MarginY(), K.Right - Back->MarginX(),
                      K.Bottom - Back->MarginY());
        }
        FillGradientPart(Canvas, F, Back->GradientDirection(), Back->Color(), Back->ColorTo(), K);
        if (Back->HasImage() && F.Width() > 0 && F.Height() > 0) {
            TBitmap* Cache = S->BackgroundCache();
            // The image is rendered once for the whole area and reused while the size stays the
            // same. A background changed at the same size is not noticed here.
            if (Cache->Width() != F.Width() || Cache->Height() != F.Height()) {
                Cache->SetSize(F.Width(), F.Height());
                DrawMenuBackground(Cache->Canvas(), TRect(0, 0, F.Width(), F.Height()), Back, false);
            }
            Canvas->CopyRect(K, Cache->Canvas(), TRect(K.Left - F.Left, K.Top - F.Top, K.Right - F.Left, K.Bottom - F.Top));
        }
    }
    if (Item->IsLine()) DrawSeparator(Canvas, Q, S);
    else DrawItemContent(Item, Canvas, Q, S, State);
    // Hooking comes after the drawing, because MenuArea takes a window that is not hooked yet as a
    // newly shown drop-down and finds its area afresh.
    HookMenuWindow(Item, Canvas);
}

// Measures or draws one text, depending on DT_CALCRECT in Format. Rect is resized just when plain
// GDI measures a text without notes; in the other measuring cases it comes back unchanged, which
// DrawItemContent depends on.
void DrawMenuItemText(TMenuItem* Item, TCanvas* Canvas, const std::string& Text, UINT Format, TOwnerDrawState State,
                      TRect& Rect, bool FontChosen) {
    TCustomStyMenuStyler* S = StylerOf(Item);
    if (!S) return;
    const bool Measuring = (Format & DT_CALCRECT) != 0;
    std::string Shown = Text;
    // An empty caption or a lone "&", which is just an accelerator mark, would have nothing to
    // measure; the space gives it a line height.
    if (Measuring && (Shown.empty() || Shown == "&")) Shown += ' ';
    if (!FontChosen) {
        SelectTextFont(Item, Canvas, S, State);
        // This must follow SelectTextFont, which assigns a whole font and with it that font's
        // colour.
        if (!Item->Enabled()) Canvas->Font()->SetColor(DisabledTextColor(State));
    }
    Canvas->Brush()->SetStyle(bsClear);
    const HDC DC = Canvas->Handle();
    SetBkMode(DC, TRANSPARENT);
    const TAntiAlias Mode = S->AntiAlias();
    const bool Plain = Mode == TAntiAlias::aaNone;
    if (!NotesOn(Item, Text)) {
        if (Plain) DrawText(DC, Shown, &Rect, Format);
        else if (!Measuring) DrawTextAntiAliased(Canvas, Mode, Shown, Rect, true, IsBarItem(Item));
        return;
    }
    if (Measuring) return;
    const std::vector<std::string> Pieces = SplitNotes(Text);
    TRect R = Rect;
    const int CaptionLine = Canvas->TextHeight("gh");
    if (Plain) DrawText(DC, Pieces[0], &R, DT_SINGLELINE);
    else DrawTextAntiAliased(Canvas, Mode, Pieces[0], R, false, false);
    TFont* Notes = (State & odSelected) ? S->SelectedItem()->NotesFont() : S->NotesFont();
    Canvas->Font()->Assign(Notes);
    if (!Item->Enabled()) Canvas->Font()->SetColor(DisabledTextColor(State));
    // The line step has to come from the same engine that draws the notes, as GDI and GDI+ can
    // give different heights for one font.
    const int NotesLine = Plain ? Canvas->TextHeight("gh") : AntiAliasedLineHeight(Canvas);
    const HDC NotesDC = Canvas->Handle();
    // Plain notes start one caption line below the top, for example 15 pixels down for a 15 pixel
    // line; anti-aliased notes start at a fixed 20.
    R.Top = Rect.Top + (Plain ? CaptionLine : 20);
    for (size_t I = 1; I < Pieces.size(); ++I) {
        TRect L(R.Left, R.Top, R.Right, R.Top + NotesLine);
        // Only the horizontal alignment is kept from Format, so each note follows the popup's
        // alignment.
        if (Plain) DrawText(NotesDC, Pieces[I], &L, DT_SINGLELINE | (Format & (DT_LEFT | DT_CENTER | DT_RIGHT)));
        else DrawTextAntiAliased(Canvas, Mode, Pieces[I], L, false, false);
        R.Top += NotesLine;
    }
}

// ---- Shortcut texts ----

namespace MenuDrawImpl {

// A key name shown by the layout rule: the first character as it is, the rest lower case, the
// character after the first "(" upper case.
std::string LayoutName(std::string Name) {
    // "Num (ENTER)" becomes "Num (enter)" in this loop and "Num (Enter)" below. The cast to
    // unsigned char is needed because tolower is undefined for negative char values.
    for (size_t I = 1; I < Name.size(); ++I) Name[I] = static_cast<char>(std::tolower(static_cast<unsigned char>(Name[I])));
    const size_t Paren = Name.find('(');
    if (Paren != std::string::npos && Paren + 1 < Name.size())
        Name[Paren + 1] = static_cast<char>(std::toupper(static_cast<unsigned char>(Name[Paren + 1])));
    return Name;
}

}  // namespace MenuDrawImpl

std::string MenuShortCutText(TShortCut ShortCut, bool International) {
    const TShortCut Plain = static_cast<TShortCut>(ShortCut & ~scWin);
    if (!International) return ((ShortCut & scWin) ? "Win+" : "") + ShortCutToText(Plain);
    // The layout's names: on this desktop the framework's own key names stand for them.
    const std::string Key = ShortCutToText(static_cast<TShortCut>(Plain & 0xFF));
    if (Key.empty()) return {};
    std::string Text = LayoutName(Key);
    // Each modifier is put in front of the text so far, so the order of the tests is the reverse
    // of the reading order: all three with F5 give "Alt+Ctrl+Shift+F5".
    if (Plain & scShift) Text = LayoutName("Shift") + "+" + Text;
    if (Plain & scCtrl) Text = LayoutName("Ctrl") + "+" + Text;
    if (Plain & scAlt) Text = LayoutName("Alt") + "+" + Text;
    return Text;
}

}  // namespace StyMenus
