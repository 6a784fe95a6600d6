// The button states, face styles and face option bits shared by the speed and push buttons.
#pragma once

#include <cstdint>

// Button states (one byte; 5 is never used).
inline constexpr uint8_t KitStateNormal = 0;
inline constexpr uint8_t KitStateDisabled = 1;
inline constexpr uint8_t KitStateHot = 2;
inline constexpr uint8_t KitStateDown = 3;      // latched because Pressed is on
inline constexpr uint8_t KitStatePressed = 4;   // the left button is held over the button
inline constexpr uint8_t KitStateDropped = 6;   // the drop-down menu shows
inline constexpr uint8_t KitStateDisabledDown = 7;

enum TKitUserButtonStyle : uint8_t {
    ubsWin31, ubsWin40, ubsDelphi, ubsDelphiFlat, ubsFlat, ubsFlatUnColored, ubsNavigator, ubsExplorer,
    ubsExplorerColored, ubsIntegrated, ubsCombo, ubsOffice, ubsOfficeTransp, ubsWin40Ext
};

// What each style means to painting.
struct TKitStyleInfo {
    int32_t ContentInset;     // how far glyph and caption stay inside the face
    const char* ThemeClass;   // the visual-styles class of the face
    bool FlatGroup;           // the drop-down part shows the hot look instead of a pressed one
    bool HotFace;             // the face looks different when hot
    bool Transparent;         // the button leaves its background to the parent
    bool Uncoloured;          // the glyph shows grey until hot
};
const TKitStyleInfo& KitStyleInfo(TKitUserButtonStyle Style);
inline bool KitIsFlatStyle(TKitUserButtonStyle Style) { return KitStyleInfo(Style).FlatGroup; }

// Option bits of a face.
inline constexpr uint32_t KitFaceClearCorners = 0x01;  // ubsWin31 only
inline constexpr uint32_t KitFaceActive = 0x02;        // black outer frame and focus rectangle
inline constexpr uint32_t KitFaceSpeedFrame = 0x04;    // ubsWin40: the speed-button frame
inline constexpr uint32_t KitFaceSunkenDown = 0x08;    // down ubsWin40 speed button: sunken 3D edge
inline constexpr uint32_t KitFaceFocused = 0x20;       // black outer frame; themed: defaulted
inline constexpr uint32_t KitFaceHot = 0x40;
inline constexpr uint32_t KitFaceSplit = 0x80;         // split button, main part
inline constexpr uint32_t KitFaceSplitDrop = 0x100;    // with KitFaceSplit: the drop-down part
inline constexpr uint32_t KitFaceThemed = 0x200;
