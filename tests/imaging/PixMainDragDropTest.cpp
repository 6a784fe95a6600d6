/*
 * Checks how pictures travel by drag and drop, from the choice of the drop effect to the page a
 * control shows afterwards. The first three tests work on plain values: PixDragBytes turns a
 * bitmap record into bytes and PixReadDragBytes turns them back or refuses them. The control tests
 * wrap such bytes in mime data, hand them to a TPixImage with DropOn, and then compare the
 * returned action, the events in a TDragLog and the page. The control accepts drops only while
 * SetEnableOLEDragMethod is on, and the tests free the bitmaps they make themselves.
 */
#include "DragTestSupport.h"
#include "ImagingTestSupport.h"

#include "imaging/PixDragData.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "ui/Clipbrd.h"
#include "ui/DragDrop.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The mime data holds the serialised bytes and no reference to the record, so a caller may free B
// before the drop takes place.
std::unique_ptr<QMimeData> PictureMime(const TBitmapHandleRecord& B) {
    auto M = std::make_unique<QMimeData>();
    M->setData(PixMime(), ToQBytes(PixDragBytes(B)));
    return M;
}

// An 8-bit picture with a palette of 16 colours, shown turned by 90 degrees.
TBitmapHandleRecord PalettePage() {
    TRGBQuad Palette[16];
    // Each entry has its own red, green and blue, so a shifted or reordered palette shows up in
    // the comparison.
    for (int K = 0; K < 16; ++K) Palette[K] = {uint8_t(K * 3), uint8_t(K * 5), uint8_t(255 - K), 0};
    TBitmapHandleRecord B;
    EXPECT_EQ(Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, 5, 3, 8, ORDER_BGR, nullptr, RIGHT_TOP, nullptr, 0),
              PIX_SUCCESS);
    // Pix_CreateBitmap got no palette here, so the colours are put in afterwards and nColors is
    // set by hand. PixDragBytes needs that count, as the size of its result depends on it.
    Pix_PutBitmapColors(&B, 0, 16, Palette);
    B.nColors = 16;
    // With 5 columns and 3 rows the values run from 0 to 14, so no two pixels are equal and a
    // swapped row or column can't pass unnoticed.
    for (int32_t Y = 0; Y < 3; ++Y)
        for (int32_t X = 0; X < 5; ++X) PixBitmapRow(B, Y)[X] = static_cast<uint8_t>((X + Y * 5) % 16);
    // Resolution, transparency flag and transparent colour are set to something particular because
    // SamePicture compares them; a reader that dropped one of them would fail the round trip.
    B.XResolution = 300;
    B.Flags |= PIX_BITMAP_TRANSPARENCY;
    B.Transparent = 0x01000003;
    return B;
}

// The fields are compared first because the later steps use A's height, row length and colour
// count to read from both pictures.
bool SamePicture(const TBitmapHandleRecord& A, const TBitmapHandleRecord& B) {
    if (A.Width != B.Width || A.Height != B.Height || A.BitsPerPixel != B.BitsPerPixel || A.nColors != B.nColors ||
        A.ViewPerspective != B.ViewPerspective || A.XResolution != B.XResolution || A.Transparent != B.Transparent ||
        (A.Flags & PIX_BITMAP_TRANSPARENCY) != (B.Flags & PIX_BITMAP_TRANSPARENCY))
        return false;
    // Whole stored rows are compared, so any padding behind the last pixel has to match as well.
    for (int32_t Y = 0; Y < A.Height; ++Y)
        if (std::memcmp(PixBitmapRow(A, Y), PixBitmapRow(B, Y), static_cast<size_t>(A.BytesPerLine)) != 0) return false;
    // Pictures without colours are equal at this point; the palettes are read only when there is a
    // count, which is already known to be the same in both.
    return A.nColors == 0 || std::memcmp(PixBitmapPalette(A), PixBitmapPalette(B), sizeof(TRGBQuad) * size_t(A.nColors)) == 0;
}

}  // namespace

TEST(PixDragData, EffectChoiceTable) {
    struct TCase {
        DWORD Wanted, Offered, Effect;
    };
    const DWORD C = DROPEFFECT_COPY, M = DROPEFFECT_MOVE, L = DROPEFFECT_LINK, N = DROPEFFECT_NONE;
    // Wanting nothing gives nothing, and an empty offer is answered with the wanted effect.
    // Otherwise move goes before link and link before copy, even though copy was wanted: copy,
    // move and link together give move, copy and link give link. An offer holding just an unknown
    // bit, such as 0x8, gives none.
    for (const TCase& T : {TCase{N, C | M, N}, TCase{N, N, N}, TCase{C, N, C}, TCase{C, C, C}, TCase{C, M, M},
                           TCase{C, C | M, M}, TCase{C, L, L}, TCase{C, C | L, L}, TCase{C, M | L, M},
                           TCase{C, C | M | L, M}, TCase{C, 0x8, N}}) {
        SCOPED_TRACE(std::to_string(T.Wanted) + " / " + std::to_string(T.Offered));
        EXPECT_EQ(PixChooseDropEffect(T.Wanted, T.Offered), T.Effect);
    }
}

TEST(PixDragData, PicturesTravelWholeAsPixels) {
    for (TBitmapHandleRecord B : {TestPage(7, 4), PalettePage()}) {
        const std::string Bytes = PixDragBytes(B);
        // The layout is a header of 52 bytes, four bytes for each colour, then the rows. The
        // palette page therefore has 16 * 4 = 64 bytes of colours before its three rows.
        EXPECT_EQ(Bytes.size(), 52 + size_t(B.nColors) * 4 + size_t(B.BytesPerLine) * size_t(B.Height));
        TBitmapHandleRecord Back;
        Pix_InitBitmap(&Back, PIX_BITMAP_RECORD_SIZE, 0, 0, 0);
        ASSERT_EQ(PixReadDragBytes(Bytes, &Back), PIX_SUCCESS);
        EXPECT_TRUE(SamePicture(B, Back));
        Pix_FreeBitmap(&Back);
        Pix_FreeBitmap(&B);
    }
    TBitmapHandleRecord Empty;
    Pix_InitBitmap(&Empty, PIX_BITMAP_RECORD_SIZE, 0, 0, 0);
    // A record without a picture gives no bytes at all, and the drag data then doesn't offer the
    // format either.
    EXPECT_EQ(PixDragBytes(Empty), "");
    EXPECT_FALSE(PixDragData(Empty).HasFormat(PixDragFormat()));
    EXPECT_EQ(ClipboardFormatMimeType(PixDragFormat()), "application/x-lumivex-pixbitmap");
}

TEST(PixDragData, ShortForeignAndInconsistentBytesAreRefused) {
    TBitmapHandleRecord B = PalettePage();
    const std::string Good = PixDragBytes(B);
    // Freed before the live bitmaps are counted below, so that the count covers only what the
    // reader allocates.
    Pix_FreeBitmap(&B);
    // Header fields: 8 tag, 12 width, 16 height, 20 bits, 24 order, 28 view, 32 colours.
    auto With = [&](size_t At, int32_t Value) {
        // Patches one 32-bit field in a copy of the good bytes. The cases use offset 8 for the
        // width, 12 for the height, 16 for the bits, 20 for the order, 24 for the view and 28 for
        // the colours.
        std::string S = Good;
        std::memcpy(S.data() + At, &Value, 4);
        return S;
    };
    struct TCase {
        const char* Name;
        std::string Bytes;
    };
    // The foreign text is 25 bytes long and replaces the first 25, so the total length stays right
    // and only the content can give it away. With 24 bits or the greatest height, the header asks
    // for more row data than follows it.
    const TCase Cases[] = {
        {"empty", ""},
        {"header cut", Good.substr(0, 51)},
        {"header only", Good.substr(0, 52)},
        {"one byte short", Good.substr(0, Good.size() - 1)},
        {"one byte more", Good + "x"},
        {"foreign tag", "file:///home/user/a.png\r\n" + Good.substr(25)},
        {"zero width", With(8, 0)},
        {"negative height", With(12, -3)},
        {"wider than the engine takes", With(8, PIX_MAX_DIMENSION + 1)},
        {"7 bits per pixel", With(16, 7)},
        {"more bits, same bytes", With(16, 24)},
        {"unknown colour order", With(20, 9)},
        {"view 0", With(24, 0)},
        {"view 9", With(24, 9)},
        {"257 colours", With(28, 257)},
        {"negative colours", With(28, -1)},
        {"huge picture", With(12, PIX_MAX_DIMENSION)},
    };
    const size_t Live = PixLiveBitmapCount();
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TBitmapHandleRecord Out;
        Pix_InitBitmap(&Out, PIX_BITMAP_RECORD_SIZE, 0, 0, 0);
        EXPECT_EQ(PixReadDragBytes(C.Bytes, &Out), PIX_ERROR_INV_BITMAP);
        EXPECT_FALSE(PixBitmapAllocated(Out));
    }
    // A refused read must not leave an allocated bitmap behind, whichever field was wrong.
    EXPECT_EQ(PixLiveBitmapCount(), Live);
}

TEST(PixMainDragDrop, DroppedPictureBecomesThePageWithTheDragEvents) {
    TImageOnForm F;
    TDragLog Log;
    Log.Attach(*F.Image);
    Assign(*F.Image, TestPage(4, 3));
    TBitmapHandleRecord Dragged = PalettePage();
    const auto Mime = PictureMime(Dragged);
    // Off: the window takes no drop.
    EXPECT_EQ(DropOn(*F.Image, *Mime, Qt::CopyAction), Qt::IgnoreAction);
    EXPECT_TRUE(Log.Events.empty());
    EXPECT_EQ(F.Image->BitmapWidth(), 4);

    F.Image->SetEnableOLEDragMethod(true);
    int Changes = 0;
    F.Image->OnChange = [&](TObject*) { ++Changes; };
    Qt::DropAction Entered = Qt::IgnoreAction;
    // A source offering copy and move is answered with move.
    EXPECT_EQ(DropOn(*F.Image, *Mime, Qt::CopyAction | Qt::MoveAction, Qt::LeftButton, Qt::NoModifier, &Entered),
              Qt::MoveAction);
    EXPECT_EQ(Entered, Qt::MoveAction);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"start", "over", "complete"}));
    EXPECT_EQ(Log.At, TPoint(7, 9));
    ASSERT_TRUE(F.Image->ImageAllocated());
    // Dragged is still needed for this comparison, so it is freed only at the end.
    EXPECT_TRUE(SamePicture(*F.Image->Bitmap(), Dragged));
    EXPECT_GT(Changes, 0);
    EXPECT_EQ(F.Image->LastError(), PIX_SUCCESS);
    Pix_FreeBitmap(&Dragged);
}

TEST(PixMainDragDrop, KeyStateTable) {
    TImageOnForm F;
    F.Image->SetEnableOLEDragMethod(true);
    TDragLog Log;
    Log.Attach(*F.Image);
    struct TCase {
        Qt::MouseButtons Buttons;
        Qt::KeyboardModifiers Keys;
        TMouseButton Button;
        TShiftState Shift;
    };
    // Left, right and Shift give ssShift, ssCtrl and ssAlt; ssLeft is always there; Ctrl and Alt
    // give nothing.
    const TCase Cases[] = {
        {Qt::LeftButton, Qt::NoModifier, mbLeft, {ssLeft, ssShift}},
        {Qt::RightButton, Qt::NoModifier, mbRight, {ssLeft, ssCtrl}},
        {Qt::MiddleButton, Qt::NoModifier, mbMiddle, {ssLeft}},
        {Qt::MiddleButton | Qt::RightButton, Qt::NoModifier, mbMiddle, {ssLeft, ssCtrl}},
        {Qt::LeftButton, Qt::ShiftModifier, mbLeft, {ssLeft, ssShift, ssAlt}},
        {Qt::LeftButton, Qt::ControlModifier, mbLeft, {ssLeft, ssShift}},
        {Qt::LeftButton, Qt::AltModifier, mbLeft, {ssLeft, ssShift}},
        {Qt::NoButton, Qt::NoModifier, mbLeft, {ssLeft}},
    };
    // Text is enough to make the control report the key state, and since it holds no picture the
    // drag ends after "over" and no page changes between the rows.
    QMimeData Text;
    Text.setText("no picture");
    for (const TCase& C : Cases) {
        // C refers into the array, so the pointer difference is the row number shown on a failure.
        SCOPED_TRACE(&C - Cases);
        Log.Events.clear();
        DropOn(*F.Image, Text, Qt::CopyAction, C.Buttons, C.Keys);
        ASSERT_EQ(Log.Events, (std::vector<std::string>{"start", "over"}));
        // Middle goes before right when both are down, while the shift state still gets ssCtrl
        // from the right button. With no button down, left is reported.
        EXPECT_EQ(Log.Button, C.Button);
        EXPECT_EQ(Log.Shift, C.Shift);
    }
    // Key data of a key message with bit 29 set: the Alt key.
    EXPECT_TRUE(KeyDataToShiftState(LPARAM(1) << 29).Contains(ssAlt));
}

TEST(PixMainDragDrop, ForeignAndShortDropsAreRefusedWithoutAChange) {
    TImageOnForm F;
    F.Image->SetEnableOLEDragMethod(true);
    Assign(*F.Image, TestPage(4, 3));
    TDragLog Log;
    Log.Attach(*F.Image);
    TBitmapHandleRecord B = TestPage(6, 5, 1);
    const std::string Good = PixDragBytes(B);
    Pix_FreeBitmap(&B);
    std::vector<std::unique_ptr<QMimeData>> Drops;
    Drops.push_back(std::make_unique<QMimeData>());
    Drops.back()->setUrls({QUrl::fromLocalFile("/tmp/a.png")});
    Drops.push_back(std::make_unique<QMimeData>());
    Drops.back()->setText("0x7ffd12345678");
    Drops.push_back(std::make_unique<QMimeData>());
    // This drop and the next carry the right mime type, so the format check lets them through and
    // the content has to be refused.
    Drops.back()->setData(PixMime(), ToQBytes(Good.substr(0, Good.size() / 2)));
    Drops.push_back(std::make_unique<QMimeData>());
    Drops.back()->setData(PixMime(), QByteArray(164, '\x01'));  // a bitmap record's worth of bytes
    const size_t Live = PixLiveBitmapCount();
    for (const auto& M : Drops) {
        Log.Events.clear();
        EXPECT_EQ(DropOn(*F.Image, *M, Qt::CopyAction), Qt::IgnoreAction);
        EXPECT_EQ(Log.Events, (std::vector<std::string>{"start", "over"}));  // no complete
        ASSERT_TRUE(F.Image->ImageAllocated());
        EXPECT_EQ(F.Image->BitmapWidth(), 4);
        // The page is still the one assigned at the start, whose colours are those of page 0; the
        // refused picture was made with page 1.
        EXPECT_EQ(PixelOf(*F.Image->Bitmap(), 2, 1), TestColor(0, 2, 1));
    }
    EXPECT_EQ(PixLiveBitmapCount(), Live);
}

TEST(PixMainDragDrop, SwitchingOffAndOnRegistersAFreshTarget) {
    TImageOnForm F;
    TBitmapHandleRecord B = TestPage(6, 5, 1);
    const auto Mime = PictureMime(B);
    Pix_FreeBitmap(&B);
    F.Image->SetEnableOLEDragMethod(true);
    // One switch off must undo both calls; a second registration would leave a target that still
    // took the drop below.
    F.Image->SetEnableOLEDragMethod(true);  // still one target
    F.Image->SetEnableOLEDragMethod(false);
    EXPECT_EQ(DropOn(*F.Image, *Mime, Qt::CopyAction), Qt::IgnoreAction);
    EXPECT_FALSE(F.Image->ImageAllocated());
    F.Image->SetEnableOLEDragMethod(true);
    EXPECT_EQ(DropOn(*F.Image, *Mime, Qt::CopyAction), Qt::CopyAction);
    ASSERT_TRUE(F.Image->ImageAllocated());
    EXPECT_EQ(PixelOf(*F.Image->Bitmap(), 3, 2), TestColor(1, 3, 2));
    // A control switched on before it has a window takes drops once the window exists.
    TPixImage* Late = new TPixImage(F.Form.get());
    // There is no parent and so no window yet; the setting has to be remembered and applied when
    // the window is created.
    Late->SetEnableOLEDragMethod(true);
    Late->SetParent(F.Form.get());
    Late->SetBounds(200, 0, 50, 50);
    EXPECT_EQ(DropOn(*Late, *Mime, Qt::CopyAction), Qt::CopyAction);
    EXPECT_TRUE(Late->ImageAllocated());
}
