// The desktop's colour scheme as the styled controls adapt to it.
#pragma once

// 1 blue ("NormalColor"), 2 olive ("HomeStead"), 3 silver ("Metallic"), 0 another scheme of an
// active theme, 4 no active theme.
int XPThemeScheme();
