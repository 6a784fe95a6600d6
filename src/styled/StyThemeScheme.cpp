/*
 * Turns the current theme's colour name into a number, asking for names only when a theme is
 * active.
 */
#include "styled/StyThemeScheme.h"

#include "platform/win/Themes.h"

#include <string>

int XPThemeScheme() {
    if (!IsThemeActive()) return 4;
    std::string FileName, ColorName, SizeName;
    GetCurrentThemeName(FileName, ColorName, SizeName);
    if (ColorName == "NormalColor") return 1;
    if (ColorName == "HomeStead") return 2;
    if (ColorName == "Metallic") return 3;
    return 0;
}
