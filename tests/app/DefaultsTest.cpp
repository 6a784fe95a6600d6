// The default colours a first start sets.
#include "app/Defaults.h"

#include "app/Globals.h"
#include "ui/GraphicsColors.h"

#include <gtest/gtest.h>

TEST(DefaultColors, ToolbarsRunFromTheLightFaceToTheButtonFace) {
    TGlobals G;
    SetDefaultColors(G);
    EXPECT_EQ(G.ToolbarColor, cl3DLight);
    EXPECT_EQ(G.ToolbarEndColor, clBtnFace);
}
