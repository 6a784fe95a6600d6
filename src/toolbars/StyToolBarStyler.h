// TCustomStyToolBarStyler: the whole look of a form's dock panels and toolbars (gradients,
// borders and handles, fonts, pictures, the button, caption and glow appearances, the
// appearance groups). Dock panels and toolbars register with it; every change of a setting is
// broadcast to them with a change code.
#pragma once

#include "styled/StyGlowAppearance.h"
#include "styled/StyMenus.h"
#include "toolbars/StyGradientBackground.h"
#include "toolbars/StyToolBarAppearance.h"
#include "toolbars/StyToolBarButtonAppearance.h"
#include "toolbars/StyToolBarList.h"
#include "toolbars/StyToolBarStyleReceiver.h"
#include "ui/Component.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsObjects.h"

#include <memory>

class TControl;

namespace StyToolBar {

// How the background picture is laid over a toolbar or dock panel.
enum TBackGroundDisplay : uint8_t { bdTile, bdCenter, bdStretch };
// The look of the toolbars' drag grip.
enum TDragGripStyle : uint8_t { dsDots, dsSingleLine, dsDoubleLine, dsFlatDots, dsNone };

// AppliedStyle's value when no preset look is to be passed on.
inline constexpr uint8_t AppliedStyleNone = 8;

}  // namespace StyToolBar

// A setting whose writer stores a different value and broadcasts Kind.
#define STYLER_PROPERTY(Type, Name, Kind)                                                                              \
public:                                                                                                                \
    Type Name() const { return F##Name; }                                                                              \
    void Set##Name(Type Value) { SetAndBroadcast(F##Name, Value, StyToolBar::Kind); }

// An owned object whose writer copies into it, then broadcasts Kind (none: no broadcast).
#define STYLER_OBJECT(Type, Name)                                                                                      \
public:                                                                                                                \
    Type* Name() const { return F##Name.get(); }                                                                       \
    void Set##Name(Type* Value) { F##Name->Assign(Value); }                                                            \
                                                                                                                       \
private:                                                                                                               \
    std::unique_ptr<Type> F##Name = std::make_unique<Type>();
#define STYLER_BROADCAST_OBJECT(Type, Name, Kind)                                                                      \
public:                                                                                                                \
    Type* Name() const { return F##Name.get(); }                                                                       \
    void Set##Name(Type* Value) {                                                                                      \
        F##Name->Assign(Value);                                                                                        \
        Change(StyToolBar::Kind);                                                                                      \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    std::unique_ptr<Type> F##Name = std::make_unique<Type>();

class TCustomStyToolBarStyler : public TComponent {
public:
    explicit TCustomStyToolBarStyler(TComponent* AOwner);
    ~TCustomStyToolBarStyler() override;
    const char* ClassName() const override { return "TCustomStyToolBarStyler"; }

    // From another styler: its assigned menu styler's settings into the current menu styler,
    // the gradients, background, fonts, grip, handle picture, floating window border, caption
    // and button appearances (see the .cpp for the order). Any other source raises
    // EConvertError.
    void Assign(TPersistent* Source) override;

    // Registration of dock panels and toolbars; a control may be added twice. A freed control
    // leaves the list.
    void AddControl(TControl* Control);
    // Removes the first occurrence, if any.
    void RemoveControl(TControl* Control);
    // Calls UpdateStyle(Kind) on each registered control that is a TCustomControl and an
    // IStylerReceiver, in order of registration. A control that leaves the list or starts being
    // destroyed while the broadcast runs is not called.
    void Change(StyToolBar::TStylerChangeKind Kind);

    STYLER_BROADCAST_OBJECT(TBitmap, BackGround, sckBackground)
    STYLER_PROPERTY(bool, BackGroundTransparent, sckBackground)
    STYLER_PROPERTY(StyToolBar::TBackGroundDisplay, BackGroundDisplay, sckBackground)
    STYLER_PROPERTY(TColor, BorderColor, sckColors)
    STYLER_PROPERTY(TColor, BorderColorHot, sckColors)
    STYLER_OBJECT(TButtonAppearance, ButtonAppearance)
    STYLER_OBJECT(TCaptionAppearance, CaptionAppearance)
    STYLER_BROADCAST_OBJECT(TFont, CaptionFont, sckColors)
    STYLER_OBJECT(TContainerAppearance, ContainerAppearance)
    STYLER_OBJECT(TGradientBackground, Color)
    STYLER_OBJECT(TGradientBackground, ColorHot)
    STYLER_OBJECT(TGlowButtonAppearance, CompactGlowButtonAppearance)
    STYLER_OBJECT(TGradientBackground, DockColor)
    STYLER_PROPERTY(StyToolBar::TDragGripStyle, DragGripStyle, sckLayout)
    STYLER_OBJECT(TBitmap, DragGripImage)
    STYLER_PROPERTY(TColor, FloatingWindowBorderColor, sckColors)
    STYLER_PROPERTY(int32_t, FloatingWindowBorderWidth, sckColors)
    STYLER_BROADCAST_OBJECT(TFont, Font, sckBackground)
    STYLER_OBJECT(TGlowButtonAppearance, GlowButtonAppearance)
    STYLER_OBJECT(TGroupAppearance, GroupAppearance)
    STYLER_OBJECT(TVistaBackground, PageAppearance)
    STYLER_OBJECT(TVistaTextBackground, PagerCaption)
    STYLER_OBJECT(TQATAppearance, QATAppearance)
    STYLER_BROADCAST_OBJECT(TBitmap, RightHandleImage, sckColors)
    STYLER_PROPERTY(TColor, RightHandleColor, sckColors)
    STYLER_PROPERTY(TColor, RightHandleColorTo, sckColors)
    STYLER_PROPERTY(TColor, RightHandleColorHot, sckColors)
    STYLER_PROPERTY(TColor, RightHandleColorHotTo, sckColors)
    STYLER_PROPERTY(TColor, RightHandleColorDown, sckColors)
    STYLER_PROPERTY(TColor, RightHandleColorDownTo, sckColors)
    STYLER_OBJECT(TTabAppearance, TabAppearance)
    STYLER_PROPERTY(uint8_t, ToolBarBevel, sckColors)
    STYLER_PROPERTY(bool, ShowToolBarBevel, sckColors)

public:
    // The menu styler assigned by the user (not owned; watched for destruction). Every write
    // makes it, or for nullptr the internal menu styler, the current one and broadcasts
    // sckMenuStyler.
    TCustomStyMenuStyler* StyMenuStyler() const { return FStyMenuStyler; }
    void SetStyMenuStyler(TCustomStyMenuStyler* Value);
    // The menu styler in effect, read by the controls that style menus.
    TCustomStyMenuStyler* CurrentMenuStyler() const { return FCurrentMenuStyler; }
    // Stores without comparing and always broadcasts sckColors.
    bool RoundedToolBar() const { return FRoundedToolBar; }
    void SetRoundedToolBar(bool Value);
    // A different value is stored; True gives Font and CaptionFont the system face. No
    // broadcast.
    bool SystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value) { WriteSystemFont(FSystemFont, Value, {FFont.get(), FCaptionFont.get()}); }
    // Adapt to the desktop's colour scheme (used by the Office styler).
    bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
    void SetAutoThemeAdapt(bool Value) { FAutoThemeAdapt = Value; }
    // The preset last applied; AppliedStyleNone when no preset look is to be passed on.
    uint8_t AppliedStyle() const { return FAppliedStyle; }
    // Lays BackGround (when not empty) over a control Width x Height as BackGroundDisplay
    // says: tiled from (1, 1), centred, or stretched into Area less 2 on every side.
    void DrawBackGround(TCanvas* Canvas, int Width, int Height, const TRect& Area) const;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    template <class T> void SetAndBroadcast(T& Field, T Value, StyToolBar::TStylerChangeKind Kind) {
        if (Field == Value) return;
        Field = Value;
        Change(Kind);
    }

    uint8_t FAppliedStyle = 0;

private:
    void Watch(TNotifyEvent& Event, StyToolBar::TStylerChangeKind Kind);

    TDbgList FControls;
    // Owned as a component: "InternalMenuStyler".
    TStyMenuStyler* FInternalMenuStyler = nullptr;
    TCustomStyMenuStyler* FStyMenuStyler = nullptr;
    TCustomStyMenuStyler* FCurrentMenuStyler = nullptr;
    bool FBackGroundTransparent = true;
    StyToolBar::TBackGroundDisplay FBackGroundDisplay = StyToolBar::bdTile;
    StyToolBar::TDragGripStyle FDragGripStyle = StyToolBar::dsDots;
    bool FRoundedToolBar = true;
    TColor FRightHandleColor = 0x9E9E9E;
    TColor FRightHandleColorTo = 0;
    TColor FRightHandleColorHot = 0xD2BDB6;
    TColor FRightHandleColorHotTo = 0;
    TColor FRightHandleColorDown = 0x76C1FF;
    TColor FRightHandleColorDownTo = 0x2DA0FF;
    TColor FFloatingWindowBorderColor = 0x6D6D6D;
    int32_t FFloatingWindowBorderWidth = 2;
    uint8_t FToolBarBevel = 0;
    bool FShowToolBarBevel = false;
    TColor FBorderColor = clNone;
    TColor FBorderColorHot = clNone;
    bool FAutoThemeAdapt = false;
    bool FSystemFont = true;
};
