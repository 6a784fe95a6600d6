// The rich hint content.
#include "styled/StyHintInfo.h"

#include "StyledTestSupport.h"

#include <gtest/gtest.h>

TEST(StyHintInfo, AssignCopiesEverythingAndThePictureBytes) {
    TStyHintInfo Source;
    Source.SetTitle("Open");
    Source.Notes()->Add("Opens a picture");
    Source.SetShowHelp(true);
    LoadBytes(*Source.Picture(), TinyPicture("png", 3, 3));
    TStyHintInfo Copy;
    Copy.Assign(&Source);
    EXPECT_EQ(Copy.Title(), "Open");
    EXPECT_EQ(Copy.Notes()->Text(), Source.Notes()->Text());
    EXPECT_TRUE(Copy.ShowHelp());
    EXPECT_EQ(BytesOf(Copy.Picture()->Data()), BytesOf(Source.Picture()->Data()));
    // Clearing the source afterwards proves that the copy does not depend on the source's picture.
    // Comparing the bytes alone would also pass if both shared one.
    Source.Picture()->Assign(nullptr);
    EXPECT_FALSE(Copy.Picture()->Empty());
    TFont Other;
    // A source of another class must leave the earlier content alone and must not throw.
    Copy.Assign(&Other);  // ignored
    EXPECT_EQ(Copy.Title(), "Open");
}
