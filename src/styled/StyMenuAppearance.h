// The menu styler's property objects, one per part of a styled menu's look: the drop-down
// background, the icon bar, the selected item, the menu-bar (root) items, the glyphs, the side
// bar, the separators and a button appearance. The drawing engine reads them at every paint;
// writes that change measured sizes or cached pictures refresh the menu they belong to.
#pragma once

#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsObjects.h"
#include "ui/GraphicsPicture.h"
#include "ui/Persistent.h"

#include <functional>
#include <memory>
#include <string>

class TMenu;

namespace StyMenus {

// This and the enums below are unscoped, so their values are names in StyMenus itself; a new enum
// needs a prefix that clashes with none of them.
enum TGradientDirection { gdVertical, gdHorizontal };
enum TGradientType { gtLeft, gtRight, gtBoth };
enum TDirection { dDownToUp, dUpToDown };
enum TSideBarVisibleIn { viFirstVisible, viFirstLevel, viAnyLevel };
enum TBackgroundPosition {
    bpTopLeft, bpTopRight, bpBottomLeft, bpBottomRight, bpTopCenter, bpBottomCenter, bpTiled, bpStretched, bpCenter, bpXY
};
enum TCaptionAlignment { caLeft, caRight, caCenter };

// Refreshes a styled menu (Rebuild: its items are measured again). Tests install a handler of
// their own in place of the menu hooks' refresh; a refresh without a menu does nothing.
using TRefreshMenuHandler = std::function<void(TMenu* Menu, bool Rebuild)>;
// One handler serves all parts and menus. Setting an empty one brings the menu hooks' refresh
// back.
void SetRefreshMenuHandler(TRefreshMenuHandler Handler);
// The installed handler, else the menu hooks' RefreshMenu.
void RefreshMenuOf(TMenu* Menu, bool Rebuild);

// The base of the property objects: the menu they belong to.
class TMenuPart : public TPersistent {
public:
    // Null until SetMenu is called.
    TMenu* Menu() const { return FMenu; }
    // Only stores the pointer, without a refresh. It is virtual so that a part which contains
    // other parts can hand the menu on, as TSideBar does.
    virtual void SetMenu(TMenu* Value) { FMenu = Value; }

protected:
    // Setters call this after storing: true when the new value can change measured sizes, such as
    // a font, false when drawing again is enough, such as a glyph.
    void RefreshMenu(bool Rebuild);
    // Raises EInvalidPropertyIndex for an index above Last.
    static void CheckIndex(int Index, int Last);
    // Borrowed, not owned: it has to stay valid for as long as it is set, because refreshes pass
    // it on.
    TMenu* FMenu = nullptr;
};

// A gradient from Color to ColorTo; indexed accessors: 0 Color, 1 ColorTo.
class TGradientBar : public TMenuPart {
public:
    TGradientBar() : TGradientBar(0xD8BDAF, clNone, gdVertical) {}
    const char* ClassName() const override { return "TGradientBar"; }
    void Assign(TPersistent* Source) override;
    TColor GetColor(int Index) const;
    // Stores without refreshing the menu, unlike the indexed setters for check, radio, selected
    // and hover colours.
    void SetColor(int Index, TColor Value);
    TColor Color() const { return FColor; }
    // Writes index 0 through the two-argument overload; SetColorTo does the same for index 1.
    void SetColor(TColor Value) { SetColor(0, Value); }
    TColor ColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value) { SetColor(1, Value); }
    TGradientDirection GradientDirection() const { return FGradientDirection; }
    // No refresh either; the drawing code meets the new direction at its next paint.
    void SetGradientDirection(TGradientDirection Value) { FGradientDirection = Value; }

protected:
    // Protected: it lets each derived part pass its own default colours and direction.
    TGradientBar(TColor AColor, TColor AColorTo, TGradientDirection ADirection)
        : FColor(AColor), FColorTo(AColorTo), FGradientDirection(ADirection) {}
    // The three fields are protected because derived Assign methods copy some of them directly, as
    // TBackground does.
    TColor FColor;
    TColor FColorTo;
    TGradientDirection FGradientDirection;
};

// The check and radio marks of the icon bar and the selected item. Indexed colour accessors:
// 0 the colour, 1 its gradient end; writing them refreshes the menu.
class TCheckRadioBar : public TGradientBar {
public:
    TColor GetCheckColor(int Index) const;
    // An index other than 0 or 1 raises before anything is stored. The refresh asks for no
    // rebuild, since a colour changes no sizes.
    void SetCheckColor(int Index, TColor Value);
    TColor GetRadioColor(int Index) const;
    void SetRadioColor(int Index, TColor Value);
    TColor CheckColor() const { return FCheckColor[0]; }
    // Goes through the indexed setter, so the named form refreshes the menu as well.
    void SetCheckColor(TColor Value) { SetCheckColor(0, Value); }
    TColor CheckColorTo() const { return FCheckColor[1]; }
    void SetCheckColorTo(TColor Value) { SetCheckColor(1, Value); }
    TColor CheckBorder() const { return FCheckBorder; }
    // The border and the gradient direction are stored without a refresh; only the fill colours
    // trigger one.
    void SetCheckBorder(TColor Value) { FCheckBorder = Value; }
    TGradientDirection CheckGradientDirection() const { return FCheckGradientDirection; }
    void SetCheckGradientDirection(TGradientDirection Value) { FCheckGradientDirection = Value; }
    TColor RadioColor() const { return FRadioColor[0]; }
    void SetRadioColor(TColor Value) { SetRadioColor(0, Value); }
    TColor RadioColorTo() const { return FRadioColor[1]; }
    void SetRadioColorTo(TColor Value) { SetRadioColor(1, Value); }
    TColor RadioBorder() const { return FRadioBorder; }
    void SetRadioBorder(TColor Value) { FRadioBorder = Value; }
    TGradientDirection RadioGradientDirection() const { return FRadioGradientDirection; }
    void SetRadioGradientDirection(TGradientDirection Value) { FRadioGradientDirection = Value; }

protected:
    // AMarkColor becomes the start colour of both marks, and both gradient ends begin as clNone.
    TCheckRadioBar(TColor AColor, TColor AColorTo, TGradientDirection ADirection, TColor AMarkColor);
    // Index 0 is the colour and 1 its gradient end; the accessors check against 1 before reading.
    TColor FCheckColor[2];
    TColor FCheckBorder = 0x6F4B4B;
    TGradientDirection FCheckGradientDirection = gdVertical;
    TColor FRadioColor[2];
    TColor FRadioBorder = 0x6F4B4B;
    TGradientDirection FRadioGradientDirection = gdVertical;
};

// The check and radio settings plus a separator colour and a size. Changing the size rebuilds the
// menu, changing the separator colour only stores it.
class TIconBar : public TCheckRadioBar {
public:
    TIconBar() : TCheckRadioBar(0xFFF9F9, 0xBBA0A1, gdHorizontal, 0x6FC0FF) {}
    const char* ClassName() const override { return "TIconBar"; }
    void Assign(TPersistent* Source) override;
    TColor SeparatorColor() const { return FSeparatorColor; }
    void SetSeparatorColor(TColor Value) { FSeparatorColor = Value; }
    // Never below 16.
    int Size() const { return FSize; }
    void SetSize(int Value);

private:
    TColor FSeparatorColor = clNone;
    // The lower limit is applied in SetSize alone, so a different default here has to respect it
    // by itself.
    int FSize = 24;
};

// Adds a second, mirror pair of gradient colours, a border and two owned fonts to the check and
// radio settings. The font setters and the system font flag rebuild the menu; the mirror and
// border colours are just stored.
class TSelectedItem : public TCheckRadioBar {
public:
    TSelectedItem();
    ~TSelectedItem() override;
    const char* ClassName() const override { return "TSelectedItem"; }
    void Assign(TPersistent* Source) override;
    TColor ColorMirror() const { return FColorMirror; }
    void SetColorMirror(TColor Value) { FColorMirror = Value; }
    TColor ColorMirrorTo() const { return FColorMirrorTo; }
    void SetColorMirrorTo(TColor Value) { FColorMirrorTo = Value; }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { FBorderColor = Value; }
    // The part keeps ownership. Changing the font through this pointer does not refresh the menu;
    // SetFont does.
    TFont* Font() const { return FFont.get(); }
    // Copies Value and has the items measured again, as another font changes text sizes. The
    // caller keeps its own object.
    void SetFont(TFont* Value);
    TFont* NotesFont() const { return FNotesFont.get(); }
    void SetNotesFont(TFont* Value);
    bool UseSystemFont() const { return FUseSystemFont; }
    // Sets the flag and rebuilds but leaves the font object alone, so the assigned font is still
    // there when the flag is turned off.
    void SetUseSystemFont(bool Value);

private:
    // Both mirror colours start as clNone, so no mirror gradient is set until one is assigned.
    TColor FColorMirror = clNone;
    TColor FColorMirrorTo = clNone;
    TColor FBorderColor = 0x6F4B4B;
    std::unique_ptr<TFont> FFont;
    // Starts two points smaller than the main font, from the same screen menu font.
    std::unique_ptr<TFont> FNotesFont;
    bool FUseSystemFont = true;
};

// The menu-bar items. Selected and hover colours have indexed accessors: 0 colour, 1 end,
// 2 mirror, 3 mirror end; writing them rebuilds the menu.
class TRootItem : public TGradientBar {
public:
    TRootItem();
    ~TRootItem() override;
    const char* ClassName() const override { return "TRootItem"; }
    void Assign(TPersistent* Source) override;
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    bool UseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool Value);
    TColor GetSelectedColor(int Index) const;
    // Valid indexes are 0 to 3; 4 raises EInvalidPropertyIndex and nothing is stored.
    void SetSelectedColor(int Index, TColor Value);
    TColor GetHoverColor(int Index) const;
    void SetHoverColor(int Index, TColor Value);
    // The named readers are fixed indexes into the same array and have no named setters: what
    // SelectedColorMirror returns is written with SetSelectedColor(2, Value).
    TColor SelectedColor() const { return FSelected[0]; }
    TColor SelectedColorTo() const { return FSelected[1]; }
    TColor SelectedColorMirror() const { return FSelected[2]; }
    TColor SelectedColorMirrorTo() const { return FSelected[3]; }
    TGradientDirection SelectedGradientDirection() const { return FSelectedGradientDirection; }
    // Stored without a refresh, as are the border and text colours; only the indexed colours and
    // the font settings rebuild the menu.
    void SetSelectedGradientDirection(TGradientDirection Value) { FSelectedGradientDirection = Value; }
    TColor SelectedBorderColor() const { return FSelectedBorderColor; }
    void SetSelectedBorderColor(TColor Value) { FSelectedBorderColor = Value; }
    TColor SelectedTextColor() const { return FSelectedTextColor; }
    void SetSelectedTextColor(TColor Value) { FSelectedTextColor = Value; }
    TColor HoverColor() const { return FHover[0]; }
    // Index 1 of the hover set, written with SetHoverColor(1, Value).
    TColor HoverColorTo() const { return FHover[1]; }
    TColor HoverColorMirror() const { return FHover[2]; }
    TColor HoverColorMirrorTo() const { return FHover[3]; }
    TGradientDirection HoverGradientDirection() const { return FHoverGradientDirection; }
    void SetHoverGradientDirection(TGradientDirection Value) { FHoverGradientDirection = Value; }
    TColor HoverBorderColor() const { return FHoverBorderColor; }
    void SetHoverBorderColor(TColor Value) { FHoverBorderColor = Value; }
    TColor HoverTextColor() const { return FHoverTextColor; }
    void SetHoverTextColor(TColor Value) { FHoverTextColor = Value; }

private:
    std::unique_ptr<TFont> FFont;
    bool FUseSystemFont = true;
    // In index order: colour, end, mirror, mirror end. The array length has to match the limit of
    // 3 that the accessors check.
    TColor FSelected[4] = {0xF2E8E8, 0xCDB8B9, clNone, clNone};
    TGradientDirection FSelectedGradientDirection = gdVertical;
    TColor FSelectedBorderColor = 0x947C7C;
    TColor FSelectedTextColor = clWindowText;
    // Same order and same limit as FSelected.
    TColor FHover[4] = {0xCFF6FF, 0x9DD8FF, clNone, clNone};
    TGradientDirection FHoverGradientDirection = gdVertical;
    TColor FHoverBorderColor = 0x6F4B4B;
    TColor FHoverTextColor = clWindowText;
};

// A gradient with an optional picture. The picture and the work bitmap are both created on demand,
// so a plain gradient allocates neither. TSideBar owns two of these besides the one a menu can use
// for its drop-down.
class TBackground : public TGradientBar {
public:
    TBackground();
    ~TBackground() override;
    const char* ClassName() const override { return "TBackground"; }
    void Assign(TPersistent* Source) override;
    // The picture, made on first access; a bitmap read from it is transparent.
    TPicture* Image();
    // Reads the field directly, so asking creates nothing. It is also false when a picture object
    // exists but has no graphic or an empty one.
    bool HasImage() const { return FImage && FImage->Graphic() && !FImage->Graphic()->Empty(); }
    // Null clears and frees the picture.
    void SetImage(TPicture* Value);
    TBackgroundPosition Position() const { return FPosition; }
    // Position, offsets and margins are stored without a refresh; SetImage is the one setter here
    // that asks for one.
    void SetPosition(TBackgroundPosition Value) { FPosition = Value; }
    int OffsetX() const { return FOffsetX; }
    void SetOffsetX(int Value) { FOffsetX = Value; }
    int OffsetY() const { return FOffsetY; }
    void SetOffsetY(int Value) { FOffsetY = Value; }
    int MarginX() const { return FMarginX; }
    void SetMarginX(int Value) { FMarginX = Value; }
    int MarginY() const { return FMarginY; }
    void SetMarginY(int Value) { FMarginY = Value; }
    // The bitmap the background is composed in, made on first use.
    TBitmap* WorkBitmap();

private:
    // Null until Image() is first called or a picture is assigned, and null again after
    // SetImage(nullptr).
    std::unique_ptr<TPicture> FImage;
    // Scratch space for painting and not part of the look, so Assign leaves it out.
    std::unique_ptr<TBitmap> FWork;
    TBackgroundPosition FPosition = bpCenter;
    int FOffsetX = 0, FOffsetY = 0, FMarginX = 0, FMarginY = 0;
};

// Can take its colours from any gradient bar, but Assign leaves the direction horizontal whatever
// the source had. Its own setters store without a refresh.
class TSeparator : public TGradientBar {
public:
    TSeparator() : TGradientBar(0x8F6D6E, clNone, gdHorizontal) {}
    const char* ClassName() const override { return "TSeparator"; }
    void Assign(TPersistent* Source) override;
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    TGradientType GradientType() const { return FGradientType; }
    void SetGradientType(TGradientType Value) { FGradientType = Value; }
    int GradientWidth() const { return FGradientWidth; }
    void SetGradientWidth(int Value) { FGradientWidth = Value; }
    int Margin() const { return FMargin; }
    void SetMargin(int Value) { FMargin = Value; }

private:
    int FWidth = 1;
    TGradientType FGradientType = gtBoth;
    int FGradientWidth = 0;
    int FMargin = 2;
};

// Begins with the built-in glyphs. The bitmap objects live as long as this one and only their
// content is replaced, so pointers from the readers stay valid across the setters.
class TMenuGlyphs : public TMenuPart {
public:
    TMenuGlyphs();
    ~TMenuGlyphs() override;
    const char* ClassName() const override { return "TMenuGlyphs"; }
    void Assign(TPersistent* Source) override;
    TBitmap* SubMenu() const { return FSubMenu.get(); }
    // Value is copied into the owned bitmap, so the caller keeps its own.
    void SetSubMenu(TBitmap* Value) { Store(*FSubMenu, Value); }
    TBitmap* Check() const { return FCheck.get(); }
    void SetCheck(TBitmap* Value) { Store(*FCheck, Value); }
    TBitmap* Radio() const { return FRadio.get(); }
    void SetRadio(TBitmap* Value) { Store(*FRadio, Value); }

private:
    // The single path behind the three setters; it refreshes without a rebuild.
    void Store(TBitmap& Glyph, TBitmap* Value);
    std::unique_ptr<TBitmap> FSubMenu;
    std::unique_ptr<TBitmap> FCheck;
    std::unique_ptr<TBitmap> FRadio;
};

// The bitmap resources of the menu glyphs, drawn by this module: "STYSUBMENUITEM" (4 x 7, a
// triangle pointing right), "STYCHECKITEM" (16 x 16, a check mark), "STYRADIOITEM" (16 x 16, a dot
// 6 pixels across); black on white, one bit per pixel. Null for another name.
std::unique_ptr<TBitmap> LoadGlyphResource(const std::string& Name);

// Caption text with its alignment, font, shadow and direction. Only SetFont refreshes the menu;
// the other setters store their value for the next paint.
class TBarCaption : public TMenuPart {
public:
    TBarCaption();
    ~TBarCaption() override;
    const char* ClassName() const override { return "TBarCaption"; }
    void Assign(TPersistent* Source) override;
    TCaptionAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TCaptionAlignment Value) { FAlignment = Value; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value) { FShadowColor = Value; }
    int Depth() const { return FDepth; }
    void SetDepth(int Value) { FDepth = Value; }
    TDirection Direction() const { return FDirection; }
    void SetDirection(TDirection Value) { FDirection = Value; }
    // Has no setter: the value comes from the default or from Assign.
    int CaptionMargin() const { return FCaptionMargin; }

private:
    int FCaptionMargin = 6;
    TCaptionAlignment FAlignment = caLeft;
    std::string FCaption;
    // Made in the constructor and never replaced, so Font() does not return null.
    std::unique_ptr<TFont> FFont;
    TColor FShadowColor = clNone;
    int FDepth = 1;
    TDirection FDirection = dDownToUp;
};

// A bar caption with two backgrounds of its own, a splitter line and a border. Replacing either
// background rebuilds the menu, while the size, splitter and border setters only store.
class TSideBar : public TBarCaption {
public:
    TSideBar();
    ~TSideBar() override;
    const char* ClassName() const override { return "TSideBar"; }
    void Assign(TPersistent* Source) override;
    void SetMenu(TMenu* Value) override;
    bool Visible() const { return FVisible; }
    // Refreshes only when the part belongs to a main menu whose form already has a window handle.
    void SetVisible(bool Value);
    TSideBarVisibleIn VisibleIn() const { return FVisibleIn; }
    void SetVisibleIn(TSideBarVisibleIn Value) { FVisibleIn = Value; }
    TBackground* Image() const { return FImage.get(); }
    // Copies Value into the owned background, which keeps its own menu link.
    void SetImage(TBackground* Value);
    TBackground* Background() const { return FBackground.get(); }
    void SetBackground(TBackground* Value);
    int Size() const { return FSize; }
    // Unlike TIconBar::SetSize this applies no lower limit and does not rebuild the menu.
    void SetSize(int Value) { FSize = Value; }
    TColor SplitterColor() const { return FSplitterColor; }
    void SetSplitterColor(TColor Value) { FSplitterColor = Value; }
    TColor SplitterColorTo() const { return FSplitterColorTo; }
    void SetSplitterColorTo(TColor Value) { FSplitterColorTo = Value; }
    int SplitterWidth() const { return FSplitterWidth; }
    void SetSplitterWidth(int Value) { FSplitterWidth = Value; }
    int SplitterMargin() const { return FSplitterMargin; }
    void SetSplitterMargin(int Value) { FSplitterMargin = Value; }
    int SplitterGradientWidth() const { return FSplitterGradientWidth; }
    void SetSplitterGradientWidth(int Value) { FSplitterGradientWidth = Value; }
    TGradientType SplitterGradientType() const { return FSplitterGradientType; }
    void SetSplitterGradientType(TGradientType Value) { FSplitterGradientType = Value; }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { FBorderColor = Value; }
    // The height of the drop-down the bar was last drawn in.
    int PopupHeight() const { return FPopupHeight; }
    void SetPopupHeight(int Value) { FPopupHeight = Value; }

private:
    bool FVisible = false;
    TSideBarVisibleIn FVisibleIn = viFirstVisible;
    // This and FBackground are made in the constructor and live as long as the bar, so SetMenu and
    // the setters use them unchecked.
    std::unique_ptr<TBackground> FImage;
    std::unique_ptr<TBackground> FBackground;
    int FSize = 24;
    TColor FSplitterColor = 0x808080;
    TColor FSplitterColorTo = 0;
    int FSplitterWidth = 1;
    int FSplitterMargin = 0;
    int FSplitterGradientWidth = 0;
    TGradientType FSplitterGradientType = gtBoth;
    TColor FBorderColor = 0xA19D9D;
    // State left over from drawing, not a setting, so Assign does not copy it.
    int FPopupHeight = 0;
};

// Colour pairs for the normal, down and hover look, each with a border colour, and a caption font.
// The owner learns of changes through OnChange; the inherited menu is not refreshed from here.
class TButtonAppearance : public TMenuPart {
public:
    TButtonAppearance();
    ~TButtonAppearance() override;
    const char* ClassName() const override { return "TButtonAppearance"; }
    void Assign(TPersistent* Source) override;
    TColor Color() const { return FColor[0]; }
    // Like the other colour setters it goes through SetValue, so an unchanged colour raises no
    // event.
    void SetColor(TColor Value) { SetValue(FColor[0], Value); }
    TColor ColorTo() const { return FColor[1]; }
    void SetColorTo(TColor Value) { SetValue(FColor[1], Value); }
    TColor DownColor() const { return FDownColor[0]; }
    void SetDownColor(TColor Value) { SetValue(FDownColor[0], Value); }
    TColor DownColorTo() const { return FDownColor[1]; }
    void SetDownColorTo(TColor Value) { SetValue(FDownColor[1], Value); }
    TColor HoverColor() const { return FHoverColor[0]; }
    void SetHoverColor(TColor Value) { SetValue(FHoverColor[0], Value); }
    TColor HoverColorTo() const { return FHoverColor[1]; }
    void SetHoverColorTo(TColor Value) { SetValue(FHoverColor[1], Value); }
    TGradientDirection GradientDirection() const { return FGradientDirection; }
    // Fires OnChange only when the direction really differs.
    void SetGradientDirection(TGradientDirection Value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { SetValue(FBorderColor, Value); }
    TColor DownBorderColor() const { return FDownBorderColor; }
    void SetDownBorderColor(TColor Value) { SetValue(FDownBorderColor, Value); }
    TColor HoverBorderColor() const { return FHoverBorderColor; }
    void SetHoverBorderColor(TColor Value) { SetValue(FHoverBorderColor, Value); }
    TFont* CaptionFont() const { return FCaptionFont.get(); }
    // Copies Value into the owned font and fires OnChange each time.
    void SetCaptionFont(TFont* Value);
    bool UseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool Value);

    // Called with this object after the new value is stored, so a handler can read it straight
    // away. It may be left empty.
    TNotifyEvent OnChange;

private:
    // Stores a colour and fires OnChange when it differs.
    void SetValue(TColor& Field, TColor Value);
    // Called by the setters after storing; Assign copies without calling it.
    void Changed();
    // In each pair index 0 is the colour and 1 its gradient end, clNone by default.
    TColor FColor[2] = {clNone, clNone};
    TColor FDownColor[2] = {0xB59285, clNone};
    TColor FHoverColor[2] = {0xD2BDB6, clNone};
    TGradientDirection FGradientDirection = gdVertical;
    TColor FBorderColor = clNone;
    TColor FDownBorderColor = 0x6A240A;
    TColor FHoverBorderColor = 0x6A240A;
    // Made in the constructor with the fixed caption face, which matches FUseSystemFont starting
    // as true.
    std::unique_ptr<TFont> FCaptionFont;
    bool FUseSystemFont = true;
};

}  // namespace StyMenus
