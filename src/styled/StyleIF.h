// The component-style interface: a styled control takes a colour preset by its number. The
// docking toolbars restyle their child controls through it without knowing their classes.
#pragma once

#include <cstdint>
#include <string>

// The preset number, in the order of the toolbar styler's styles: 0 Office 2003 blue,
// 1 Office 2003 silver, 2 Office 2003 olive, 3 Office 2003 classic, 4 Office 2007 Luna,
// 5 Office 2007 Obsidian, 6 Windows XP, 7 Whidbey, 8 custom (no preset: colours stay as they
// are), 9 Office 2007 silver, 10 Office XP.
using TStylePreset = uint8_t;

inline constexpr TStylePreset StylePresetCustom = 8;

class IStyledComponent {
public:
    // Sets the control's own colour properties to Style and repaints; an ordinal the control has
    // no preset for leaves its colours alone.
    virtual void ApplyStyle(TStylePreset Style) = 0;

protected:
    ~IStyledComponent() = default;
};

// Whether the system is of the generation whose user-interface font is "Segoe UI"; this
// program's desktops are.
inline bool IsVista() { return true; }

// The face of a styled control's SystemFont option: "Segoe UI" on such a system, else "Tahoma".
inline std::string SystemFontName() { return IsVista() ? "Segoe UI" : "Tahoma"; }
