// The scoped owners free their handles when the scope ends, a throw included, and the selection
// guard puts back what it replaced.
#include "platform/win/GdiOwners.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Runs Body in a scope left by a throw.
template <typename TBody>
void ThrowingScope(TBody Body) {
    EXPECT_THROW(
        {
            Body();
            throw std::runtime_error("left early");
        },
        std::runtime_error);
}

TEST(GdiOwners, ObjectOwnerFreesOnThrowAndHandsOnWithRelease) {
    HRGN Region = CreateRectRgn(0, 0, 4, 4);
    ThrowingScope([&] { TGdiObjectOwner Owner(Region); });
    // GetObjectType returns 0 for a handle that no longer names an object, which is how these
    // tests see that something was freed.
    EXPECT_EQ(GetObjectType(Region), 0u);

    HBRUSH Brush = CreateSolidBrush(RGB(1, 2, 3));
    {
        TGdiObjectOwner Owner(Brush);
        // The move leaves Owner with nothing to free, and release then empties Moved too. Neither
        // destructor touches the brush, so it is still alive below and has to be deleted by hand.
        TGdiObjectOwner Moved(std::move(Owner));
        EXPECT_EQ(Moved.release(), Brush);
    }
    EXPECT_EQ(GetObjectType(Brush), OBJ_BRUSH);
    DeleteObject(Brush);
}

TEST(GdiOwners, DCOwnersEndTheirDCsOnThrow) {
    const HDC Memory = CreateCompatibleDC(0);
    ThrowingScope([&] { TMemoryDCOwner Owner(Memory); });
    EXPECT_EQ(GetObjectType(Memory), 0u);

    const HDC Screen = GetDC(0);
    ASSERT_NE(GetObjectType(Screen), 0u);
    // The owner takes the window along with the DC because ReleaseDC needs both; 0 matches the
    // GetDC(0) above.
    ThrowingScope([&] { TWindowDCOwner Owner(0, Screen); });
    EXPECT_EQ(GetObjectType(Screen), 0u);
}

TEST(GdiOwners, SelectionPutsTheOldObjectBackBeforeTheObjectIsFreed) {
    TMemoryDCOwner DC(CreateCompatibleDC(0));
    const HGDIOBJ Original = GetCurrentObject(DC, OBJ_BRUSH);
    HBRUSH Brush = CreateSolidBrush(RGB(9, 8, 7));
    ThrowingScope([&] {
        TGdiObjectOwner Owner(Brush);
        // Declared after Owner, the selection is destroyed first, so the brush has left the DC by
        // the time Owner deletes it.
        TObjectSelection Selected(DC, Brush);
        EXPECT_EQ(Selected.old(), Original);
        EXPECT_EQ(GetCurrentObject(DC, OBJ_BRUSH), Brush);
    });
    EXPECT_EQ(GetCurrentObject(DC, OBJ_BRUSH), Original);
    EXPECT_EQ(GetObjectType(Brush), 0u);
}

}  // namespace
