/*
 * Holds the copying, the refreshing setters and the constructor defaults of the menu look objects,
 * and draws the built-in glyphs. A setter stores its value first and then calls RefreshMenu, which
 * passes through RefreshMenuOf to the installed handler or the menu hooks, with Rebuild true where
 * items must be measured again. The Assign methods write the fields directly and refresh nothing
 * themselves; a source of another class goes on to the base class, except in TButtonAppearance,
 * which ignores it. TButtonAppearance also reports changes through its OnChange event instead of a
 * menu refresh.
 */
#include "styled/StyMenuAppearance.h"

#include "styled/StyMenuHooks.h"

#include "rtl/Exceptions.h"
#include "ui/Forms.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Menus.h"
#include "ui/Screen.h"

#include <algorithm>

namespace StyMenus {

namespace {

constexpr const char* SInvalidPropertyIndex = "Invalid property index %d.";

// A static inside the function is built on first use, so a handler can be installed even while
// other modules' globals are still being constructed.
TRefreshMenuHandler& RefreshHandler() {
    static TRefreshMenuHandler Handler;
    return Handler;
}

// A font with the screen's menu font, Delta points larger.
std::unique_ptr<TFont> MenuFont(int Delta) {
    // Works on a copy, so the size and colour changes don't reach the screen's own font. With a 9
    // point menu font, a Delta of -2 gives 7 points.
    auto Font = std::make_unique<TFont>();
    Font->Assign(Screen->MenuFont());
    Font->SetSize(Font->Size() + Delta);
    Font->SetColor(clWindowText);
    return Font;
}

// The face of the button captions.
constexpr const char* ButtonCaptionFace = "Segoe UI";

}  // namespace

void SetRefreshMenuHandler(TRefreshMenuHandler Handler) { RefreshHandler() = std::move(Handler); }

void RefreshMenuOf(TMenu* Menu, bool Rebuild) {
    // A part that has not been given a menu yet ends here, so setters may be called before
    // SetMenu.
    if (!Menu) return;
    if (RefreshHandler()) RefreshHandler()(Menu, Rebuild);
    else RefreshMenu(Menu, Rebuild);
}

// ---- TMenuPart ----

void TMenuPart::RefreshMenu(bool Rebuild) { RefreshMenuOf(FMenu, Rebuild); }

void TMenuPart::CheckIndex(int Index, int Last) {
    // Negative indexes are refused too. Last is itself valid: colour pairs pass 1, the four-colour
    // sets of the root item pass 3.
    if (Index < 0 || Index > Last) throw EInvalidPropertyIndex(SInvalidPropertyIndex, {Index});
}

// ---- TGradientBar ----

void TGradientBar::Assign(TPersistent* Source) {
    // The cast accepts every descendant, so a separator or root item can take its gradient from an
    // icon bar. FMenu is not copied: the target stays with its own menu.
    if (auto* B = dynamic_cast<TGradientBar*>(Source)) {
        FColor = B->FColor;
        FColorTo = B->FColorTo;
        FGradientDirection = B->FGradientDirection;
        return;
    }
    TMenuPart::Assign(Source);
}

TColor TGradientBar::GetColor(int Index) const {
    CheckIndex(Index, 1);
    return Index == 0 ? FColor : FColorTo;
}

void TGradientBar::SetColor(int Index, TColor Value) {
    // Checked before the write, so a bad index raises and changes neither colour.
    CheckIndex(Index, 1);
    (Index == 0 ? FColor : FColorTo) = Value;
}

// ---- TCheckRadioBar, TIconBar, TSelectedItem ----

TCheckRadioBar::TCheckRadioBar(TColor AColor, TColor AColorTo, TGradientDirection ADirection, TColor AMarkColor)
    : TGradientBar(AColor, AColorTo, ADirection), FCheckColor{AMarkColor, clNone}, FRadioColor{AMarkColor, clNone} {}

TColor TCheckRadioBar::GetCheckColor(int Index) const {
    CheckIndex(Index, 1);
    return FCheckColor[Index];
}

void TCheckRadioBar::SetCheckColor(int Index, TColor Value) {
    CheckIndex(Index, 1);
    FCheckColor[Index] = Value;
    // The colour is already stored when the refresh runs, so a handler that reads it back gets the
    // new value.
    RefreshMenu(false);
}

TColor TCheckRadioBar::GetRadioColor(int Index) const {
    CheckIndex(Index, 1);
    return FRadioColor[Index];
}

void TCheckRadioBar::SetRadioColor(int Index, TColor Value) {
    CheckIndex(Index, 1);
    FRadioColor[Index] = Value;
    RefreshMenu(false);
}

void TIconBar::Assign(TPersistent* Source) {
    auto* B = dynamic_cast<TIconBar*>(Source);
    if (!B) {
        TGradientBar::Assign(Source);
        return;
    }
    std::copy(std::begin(B->FCheckColor), std::end(B->FCheckColor), FCheckColor);
    FCheckBorder = B->FCheckBorder;
    FCheckGradientDirection = B->FCheckGradientDirection;
    std::copy(std::begin(B->FRadioColor), std::end(B->FRadioColor), FRadioColor);
    FRadioBorder = B->FRadioBorder;
    FRadioGradientDirection = B->FRadioGradientDirection;
    FSize = B->FSize;
    FSeparatorColor = B->FSeparatorColor;
}

void TIconBar::SetSize(int Value) {
    // SetSize(10) stores 16, SetSize(30) stores 30.
    FSize = std::max(16, Value);
    RefreshMenu(true);
}

TSelectedItem::TSelectedItem()
    : TCheckRadioBar(0xC2EEFF, clNone, gdVertical, 0x3E80FE), FFont(MenuFont(0)), FNotesFont(MenuFont(-2)) {}

TSelectedItem::~TSelectedItem() = default;

void TSelectedItem::Assign(TPersistent* Source) {
    auto* B = dynamic_cast<TSelectedItem*>(Source);
    if (!B) {
        TGradientBar::Assign(Source);
        return;
    }
    FColorMirror = B->FColorMirror;
    FColorMirrorTo = B->FColorMirrorTo;
    FBorderColor = B->FBorderColor;
    FFont->Assign(B->FFont.get());
    FUseSystemFont = B->FUseSystemFont;
    std::copy(std::begin(B->FCheckColor), std::end(B->FCheckColor), FCheckColor);
    FCheckGradientDirection = B->FCheckGradientDirection;
    std::copy(std::begin(B->FRadioColor), std::end(B->FRadioColor), FRadioColor);
    FRadioBorder = B->FRadioBorder;
    FRadioGradientDirection = B->FRadioGradientDirection;
}

void TSelectedItem::SetFont(TFont* Value) {
    // Copies into the font object the part owns instead of replacing it, so a pointer obtained
    // from Font() stays valid.
    FFont->Assign(Value);
    RefreshMenu(true);
}

void TSelectedItem::SetNotesFont(TFont* Value) {
    FNotesFont->Assign(Value);
    RefreshMenu(true);
}

void TSelectedItem::SetUseSystemFont(bool Value) {
    FUseSystemFont = Value;
    RefreshMenu(true);
}

// ---- TRootItem ----

TRootItem::TRootItem() : TGradientBar(0xE5D7D7, 0xF7F2F2, gdHorizontal), FFont(MenuFont(0)) {}

TRootItem::~TRootItem() = default;

void TRootItem::Assign(TPersistent* Source) {
    auto* B = dynamic_cast<TRootItem*>(Source);
    if (!B) {
        TGradientBar::Assign(Source);
        return;
    }
    FFont->Assign(B->FFont.get());
    FUseSystemFont = B->FUseSystemFont;
    std::copy(std::begin(B->FSelected), std::end(B->FSelected), FSelected);
    FSelectedGradientDirection = B->FSelectedGradientDirection;
    FSelectedBorderColor = B->FSelectedBorderColor;
    FSelectedTextColor = B->FSelectedTextColor;
    FHover[0] = B->FHover[0];
    FHover[1] = B->FHover[1];
    FHoverGradientDirection = B->FHoverGradientDirection;
    FHoverBorderColor = B->FHoverBorderColor;
    FHoverTextColor = B->FHoverTextColor;
}

void TRootItem::SetFont(TFont* Value) {
    FFont->Assign(Value);
    RefreshMenu(true);
}

void TRootItem::SetUseSystemFont(bool Value) {
    FUseSystemFont = Value;
    RefreshMenu(true);
}

TColor TRootItem::GetSelectedColor(int Index) const {
    CheckIndex(Index, 3);
    return FSelected[Index];
}

void TRootItem::SetSelectedColor(int Index, TColor Value) {
    CheckIndex(Index, 3);
    FSelected[Index] = Value;
    RefreshMenu(true);
}

TColor TRootItem::GetHoverColor(int Index) const {
    CheckIndex(Index, 3);
    return FHover[Index];
}

void TRootItem::SetHoverColor(int Index, TColor Value) {
    CheckIndex(Index, 3);
    FHover[Index] = Value;
    RefreshMenu(true);
}

// ---- TBackground ----

TBackground::TBackground() : TGradientBar(0xFFFAFD, clNone, gdVertical) {}

TBackground::~TBackground() = default;

void TBackground::Assign(TPersistent* Source) {
    auto* B = dynamic_cast<TBackground*>(Source);
    if (!B) {
        TGradientBar::Assign(Source);
        return;
    }
    // Tests the source's field, because calling its Image() would create an empty picture there.
    // On this side Image() is wanted, since it makes the target picture when there is none.
    if (B->FImage) Image()->Assign(B->FImage.get());
    else FImage.reset();
    FOffsetX = B->FOffsetX;
    FOffsetY = B->FOffsetY;
    FPosition = B->FPosition;
    FColor = B->FColor;
    FColorTo = B->FColorTo;
}

TPicture* TBackground::Image() {
    if (!FImage) FImage = std::make_unique<TPicture>();
    // Repeated on every access, because the graphic may have been replaced since the last one. A
    // missing graphic, or one that is not a bitmap, fails the cast and is left as it is.
    if (auto* Bitmap = dynamic_cast<TBitmap*>(FImage->Graphic())) Bitmap->SetTransparent(true);
    return FImage.get();
}

void TBackground::SetImage(TPicture* Value) {
    if (Value) Image()->Assign(Value);
    else FImage.reset();
    // No rebuild: the picture is drawn anew while the items keep their measured sizes.
    RefreshMenu(false);
}

TBitmap* TBackground::WorkBitmap() {
    // Kept for later calls, so painting doesn't allocate a bitmap each time; the background owns
    // it and callers must not free it.
    if (!FWork) FWork = std::make_unique<TBitmap>();
    return FWork.get();
}

// ---- TSeparator ----

void TSeparator::Assign(TPersistent* Source) {
    if (auto* B = dynamic_cast<TSeparator*>(Source)) {
        FWidth = B->FWidth;
        FGradientType = B->FGradientType;
        FGradientWidth = B->FGradientWidth;
        FMargin = B->FMargin;
    }
    // Runs for a separator source as well, since the base copies the colours; any other gradient
    // bar supplies those alone.
    TGradientBar::Assign(Source);
    // The base has just copied the source's direction, which may be vertical, so this has to come
    // after it.
    FGradientDirection = gdHorizontal;
}

// ---- TMenuGlyphs ----

std::unique_ptr<TBitmap> LoadGlyphResource(const std::string& Name) {
    // Each glyph: its size and its black pixels, as rectangles.
    std::vector<TRect> Black;
    int W = 16, H = 16;
    if (Name == "STYSUBMENUITEM") {
        W = 4;
        H = 7;
        // One rectangle per row, widest in the middle: rows 0 to 6 are 1, 2, 3, 4, 3, 2 and 1
        // pixels wide.
        for (int Row = 0; Row < 7; ++Row) Black.emplace_back(0, Row, 4 - std::abs(Row - 3), Row + 1);
    } else if (Name == "STYCHECKITEM") {
        // Down stroke over columns 4-6, up stroke over columns 7-11, three pixels thick.
        for (int Col = 4; Col <= 11; ++Col) {
            // Tops run 7, 8, 9 for columns 4 to 6, then 8, 7, 6, 5, 4 for columns 7 to 11, so the
            // strokes meet at the lowest point in column 6.
            const int Top = Col <= 6 ? Col + 3 : 15 - Col;
            Black.emplace_back(Col, Top, Col + 1, Top + 3);
        }
    } else if (Name == "STYRADIOITEM") {
        // Right and bottom edges are exclusive: four pixels in row 5, six in rows 6 to 9, four in
        // row 10, which makes a 6 x 6 square without its corners.
        Black = {{6, 5, 10, 6}, {5, 6, 11, 10}, {6, 10, 10, 11}};
    } else {
        return nullptr;
    }
    auto Bitmap = std::make_unique<TBitmap>(W, H);
    TCanvas* C = Bitmap->Canvas();
    C->Brush()->SetColor(0xFFFFFF);
    // The whole bitmap is painted white first, because the rectangles cover only the black pixels.
    C->FillRect(TRect(0, 0, W, H));
    C->Brush()->SetColor(0);
    for (const TRect& R : Black) C->FillRect(R);
    // Comes after the drawing; only black and white were used, so one bit per pixel loses nothing.
    Bitmap->SetMonochrome(true);
    return Bitmap;
}

// All three names are known to LoadGlyphResource, so none of the pointers is null. Assign and the
// setters rely on that and dereference them unchecked.
TMenuGlyphs::TMenuGlyphs()
    : FSubMenu(LoadGlyphResource("STYSUBMENUITEM")),
      FCheck(LoadGlyphResource("STYCHECKITEM")),
      FRadio(LoadGlyphResource("STYRADIOITEM")) {}

TMenuGlyphs::~TMenuGlyphs() = default;

void TMenuGlyphs::Assign(TPersistent* Source) {
    auto* G = dynamic_cast<TMenuGlyphs*>(Source);
    if (!G) {
        TMenuPart::Assign(Source);
        return;
    }
    FSubMenu->Assign(G->FSubMenu.get());
    FCheck->Assign(G->FCheck.get());
    FRadio->Assign(G->FRadio.get());
}

void TMenuGlyphs::Store(TBitmap& Glyph, TBitmap* Value) {
    Glyph.Assign(Value);
    // Set after Assign, which can bring along the source's own transparency setting.
    Glyph.SetTransparent(true);
    RefreshMenu(false);
}

// ---- TBarCaption, TSideBar ----

TBarCaption::TBarCaption() : FFont(std::make_unique<TFont>()) {
    FFont->SetName("Tahoma");
    FFont->SetSize(14);
    FFont->SetColor(0xFFFFFF);
    FFont->SetStyle({fsBold, fsItalic});
}

TBarCaption::~TBarCaption() = default;

void TBarCaption::Assign(TPersistent* Source) {
    auto* B = dynamic_cast<TBarCaption*>(Source);
    if (!B) {
        TMenuPart::Assign(Source);
        return;
    }
    FCaptionMargin = B->FCaptionMargin;
    FAlignment = B->FAlignment;
    FCaption = B->FCaption;
    FFont->Assign(B->FFont.get());
    FShadowColor = B->FShadowColor;
    FDepth = B->FDepth;
    FDirection = B->FDirection;
}

void TBarCaption::SetFont(TFont* Value) {
    FFont->Assign(Value);
    RefreshMenu(true);
}

TSideBar::TSideBar() : FImage(std::make_unique<TBackground>()), FBackground(std::make_unique<TBackground>()) {}

TSideBar::~TSideBar() = default;

// The two backgrounds are menu parts with an FMenu of their own; without this step their setters
// would refresh nothing.
void TSideBar::SetMenu(TMenu* Value) {
    TBarCaption::SetMenu(Value);
    FImage->SetMenu(Value);
    FBackground->SetMenu(Value);
}

void TSideBar::Assign(TPersistent* Source) {
    if (auto* B = dynamic_cast<TSideBar*>(Source)) {
        FVisible = B->FVisible;
        FImage->Assign(B->FImage.get());
        FBackground->Assign(B->FBackground.get());
        FSize = B->FSize;
        FSplitterWidth = B->FSplitterWidth;
        FSplitterMargin = B->FSplitterMargin;
        FSplitterGradientWidth = B->FSplitterGradientWidth;
        FSplitterGradientType = B->FSplitterGradientType;
        FBorderColor = B->FBorderColor;
    }
    // Also runs for a side bar source, to copy the caption, font and shadow. A plain TBarCaption
    // as source fills just that part.
    TBarCaption::Assign(Source);
}

void TSideBar::SetVisible(bool Value) {
    // The flag is kept in every case; a popup menu, or a form without a window handle, simply gets
    // no refresh here.
    FVisible = Value;
    // Only a menu bar whose window exists is measured again.
    auto* Main = dynamic_cast<TMainMenu*>(FMenu);
    if (Main && Main->Form() && Main->Form()->HandleAllocated()) RefreshMenu(true);
}

void TSideBar::SetImage(TBackground* Value) {
    FImage->Assign(Value);
    RefreshMenu(true);
}

void TSideBar::SetBackground(TBackground* Value) {
    FBackground->Assign(Value);
    // The HasImage test keeps Image() from creating a picture where none was assigned.
    if (FBackground->HasImage()) FBackground->Image();  // makes a bitmap picture transparent
    RefreshMenu(true);
}

// ---- TButtonAppearance ----

TButtonAppearance::TButtonAppearance() : FCaptionFont(std::make_unique<TFont>()) {
    FCaptionFont->SetName(ButtonCaptionFace);
}

TButtonAppearance::~TButtonAppearance() = default;

void TButtonAppearance::Assign(TPersistent* Source) {
    auto* B = dynamic_cast<TButtonAppearance*>(Source);
    // Null fails the cast too, so it is ignored in the same way.
    if (!B) return;
    std::copy(std::begin(B->FColor), std::end(B->FColor), FColor);
    std::copy(std::begin(B->FDownColor), std::end(B->FDownColor), FDownColor);
    std::copy(std::begin(B->FHoverColor), std::end(B->FHoverColor), FHoverColor);
    FGradientDirection = B->FGradientDirection;
    FBorderColor = B->FBorderColor;
    FDownBorderColor = B->FDownBorderColor;
    FHoverBorderColor = B->FHoverBorderColor;
}

void TButtonAppearance::SetValue(TColor& Field, TColor Value) {
    // An equal value ends here, so a handler that writes the same colour back does not set off an
    // endless round of events.
    if (Field == Value) return;
    Field = Value;
    Changed();
}

void TButtonAppearance::SetGradientDirection(TGradientDirection Value) {
    if (FGradientDirection == Value) return;
    FGradientDirection = Value;
    Changed();
}

void TButtonAppearance::SetCaptionFont(TFont* Value) {
    // Fonts are not compared, so OnChange fires on every call, even for an equal font.
    FCaptionFont->Assign(Value);
    Changed();
}

void TButtonAppearance::SetUseSystemFont(bool Value) {
    FUseSystemFont = Value;
    // Turning the flag on resets the face name alone; size, style and colour stay. Turning it off
    // leaves the font as it is.
    if (Value) FCaptionFont->SetName(ButtonCaptionFace);
}

void TButtonAppearance::Changed() {
    // Without a handler a change is just stored.
    if (OnChange) OnChange(this);
}

}  // namespace StyMenus
