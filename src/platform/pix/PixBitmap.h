// Bitmaps of the imaging engine: the bitmap handle record and the functions that create, copy,
// free and access the pixels it refers to.
//
// Pixel storage lives in the engine and is named by a 32-bit id in the record (never an
// address). A record is a plain value: copying the record (Pix_CopyBitmapHandle) makes a second
// working handle on the same pixels and moves the duty to free them to whoever the caller says;
// Pix_CopyBitmap makes a deep copy with storage of its own. Pix_FreeBitmap frees the storage and
// leaves the record empty; freeing an id twice or a stale id does nothing.
//
// Rows are stored top row first as the bitmap is held (the view perspective says how it is
// shown), each BytesPerLine long (a multiple of 4). 24- and 32-bit pixels are B, G, R(, A) with
// colour order 1 and R, G, B(, A) with colour order 0; 16-bit pixels are 5-5-5 (blue in the low
// bits); 1, 4 and 8 bits are palette indexes, most significant bits first.
#pragma once

#include "platform/pix/PixErrors.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using Pix_HANDLE = uint32_t;
using Pix_HRGN = uint32_t;
using Pix_COLORREF = uint32_t;  // 0x00BBGGRR; 0x01000000 | index names a palette entry

struct TRGBQuad {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
    friend constexpr bool operator==(const TRGBQuad&, const TRGBQuad&) = default;
};

// Flag bits of TBitmapHandleRecord::Flags.
inline constexpr uint32_t PIX_BITMAP_ALLOCATED = 0x1;
inline constexpr uint32_t PIX_BITMAP_TRANSPARENCY = 0x80;
inline constexpr uint32_t PIX_BITMAP_USE_LUT = 0x800;

// View perspectives: where the first stored pixel appears on screen. 1 to 4 keep width and
// height; 5 to 8 are the rotated views, shown with width and height swapped.
enum : int32_t {
    TOP_LEFT = 1,     // row 0 on top, left to right
    TOP_RIGHT = 2,    // row 0 on top, mirrored
    BOTTOM_RIGHT = 3, // row 0 at the bottom, mirrored (turned 180 degrees)
    BOTTOM_LEFT = 4,  // row 0 at the bottom (flipped)
    LEFT_TOP = 5,     // row 0 is the left column, top to bottom (transposed)
    RIGHT_TOP = 6,    // row 0 is the right column, top to bottom (turned 90 degrees clockwise)
    RIGHT_BOTTOM = 7, // row 0 is the right column, bottom to top (transposed across the other diagonal)
    LEFT_BOTTOM = 8,  // row 0 is the left column, bottom to top (turned 90 degrees anticlockwise)
};

// Colour orders.
enum : int32_t { ORDER_RGB = 0, ORDER_BGR = 1, ORDER_GRAY = 2, ORDER_BGRORGRAY = 4 };

inline constexpr uint32_t PIX_BITMAP_RECORD_SIZE = 164;

// The bitmap handle record: 164 bytes with the documented fields at their documented places.
struct TBitmapHandleRecord {
    uint32_t uStructSize = 0;      // 0: record size (164)
    uint32_t Data = 0;             // 4: id of the pixel storage; 0 when none
    uint32_t Reserved1 = 0;        // 8
    int32_t Width = 0;             // 12
    int32_t Height = 0;            // 16
    int32_t BitsPerPixel = 0;      // 20: 1, 4, 8, 16, 24 or 32
    int32_t BytesPerLine = 0;      // 24
    int32_t Left = 0;              // 28: position of an animation frame on its canvas
    int32_t Top = 0;               // 32
    uint32_t Flags = 0;            // 36: PIX_BITMAP_*
    int32_t nColors = 0;           // 40: palette entries
    uint32_t Palette = 0;          // 44: id of the storage that holds the palette (Data when nColors > 0)
    int32_t ViewPerspective = 0;   // 48
    int32_t Order = 0;             // 52: ORDER_*
    int32_t Delay = 0;             // 56: animation frame delay in milliseconds
    int32_t Disposal = 0;          // 60: animation frame disposal (0 none, 1 keep, 2 background, 3 previous)
    uint32_t Reserved2 = 0;        // 64
    Pix_HRGN Region = 0;           // 68: region stored with the bitmap; 0 when none
    int32_t XResolution = 0;       // 72: dots per inch
    int32_t YResolution = 0;       // 76
    int32_t PaintContrast = 0;     // 80
    int32_t PaintIntensity = 0;    // 84
    uint32_t PaintGamma = 0;       // 88: 100 is neutral
    Pix_COLORREF Background = 0;   // 92
    Pix_COLORREF Transparent = 0;  // 96
    uint8_t Reserved3[64] = {};    // 100
};
static_assert(sizeof(TBitmapHandleRecord) == PIX_BITMAP_RECORD_SIZE);

// Bitmap-handle tests.
bool PixBitmapAllocated(const TBitmapHandleRecord& Bitmap);
bool PixViewPerspectiveRotated(int32_t ViewPerspective);
int32_t PixBitmapViewWidth(const TBitmapHandleRecord& Bitmap);
int32_t PixBitmapViewHeight(const TBitmapHandleRecord& Bitmap);
// Bytes of one row of Width pixels at BitsPerPixel, rounded up to a multiple of 4.
int32_t PixBytesPerLine(int32_t Width, int32_t BitsPerPixel);
// A record like Source of Width x Height pixels at BitsPerPixel, not allocated: no pixels,
// palette or region of its own.
TBitmapHandleRecord PixUnallocatedLike(const TBitmapHandleRecord& Source, int32_t Width, int32_t Height,
                                       int32_t BitsPerPixel);
// The pixel budget. The largest pixel storage the engine allocates for one bitmap (bytes) and
// the longest side; every reader also refuses a page of more than PIX_MAX_PAGE_PIXELS pixels
// before decoding it, and the outside libraries (MagickCore, LibRaw) get their limits from here.
inline constexpr uint64_t PIX_MAX_BITMAP_BYTES = uint64_t(1) << 31;
inline constexpr int32_t PIX_MAX_DIMENSION = 1 << 18;
inline constexpr uint64_t PIX_MAX_PAGE_PIXELS = uint64_t(1) << 28;  // 16384 x 16384

// Row access for engine code: the address of stored row Row (0 = first stored row), or nullptr
// when the bitmap is not allocated or Row is out of range. Copies of a bitmap share its pixels
// until one of them is written: PixBitmapRow is the writer's access and first gives the bitmap
// pixels of its own (std::bad_alloc when that memory is not there); PixBitmapReadRow only reads.
// An address stays valid until the storage is freed; a writer's address until the bitmap is
// next copied (write through a fresh PixBitmapRow after a copy).
uint8_t* PixBitmapRow(const TBitmapHandleRecord& Bitmap, int32_t Row);
const uint8_t* PixBitmapReadRow(const TBitmapHandleRecord& Bitmap, int32_t Row);
// The palette of a bitmap with nColors entries, or nullptr.
TRGBQuad* PixBitmapPalette(const TBitmapHandleRecord& Bitmap);

// A page decoded behind the picture shown. The thread that decodes it marks its pixel block
// (PixBeginPendingWrite) and writes it in place, however many copies share it; until that thread
// calls PixEndPendingWrite, row access from any other thread waits, so whatever reads or changes
// the page sees the whole picture. Painting shows the stand-in instead (the same picture decoded
// reduced, PixSetStandIn): PixCopyStandIn hands a copy of it out while the block is pending. The
// mark owns the stand-in and frees it at the end; PixSetStandIn answers false, leaving StandIn to
// the caller, when the block is no longer pending.
void PixBeginPendingWrite(const TBitmapHandleRecord& Page);
void PixEndPendingWrite(const TBitmapHandleRecord& Page);
bool PixBitmapPending(const TBitmapHandleRecord& Page);
// Waits until Page's pixels are whole (at once on their writer's thread).
void PixAwaitPixels(const TBitmapHandleRecord& Page);
bool PixSetStandIn(const TBitmapHandleRecord& Page, const TBitmapHandleRecord& StandIn);
bool PixCopyStandIn(const TBitmapHandleRecord& Page, TBitmapHandleRecord& Copy);
// Whether another bitmap shares Page's pixels.
bool PixBitmapShared(const TBitmapHandleRecord& Page);

// Fills the record as an empty description: size StructSize, the given width, height and bits
// per pixel, bytes per line, top-left view, BGR order, 96 dpi, gamma 100, and a grey-scale
// palette for 1 to 8 bits. No storage is allocated. Bits 0 describes no bitmap.
int32_t Pix_InitBitmap(TBitmapHandleRecord* Bitmap, uint32_t StructSize, int32_t Width, int32_t Height,
                       int32_t BitsPerPixel);
// Allocates zero-filled storage for an initialised record (MemoryType 1 = ordinary memory, made
// ready at once; PIX_MEMORY_ON_USE = memory the system provides as it is first written, for a page
// written on a worker that should not hold up the threads that allocate meanwhile).
inline constexpr int32_t PIX_MEMORY_ON_USE = 2;
int32_t Pix_AllocateBitmap(TBitmapHandleRecord* Bitmap, int32_t MemoryType);
// Init + allocate; Palette (nColors entries for 1 to 8 bits) or a grey-scale palette when null;
// ViewPerspective 0 means top-left.
int32_t Pix_CreateBitmap(TBitmapHandleRecord* Bitmap, uint32_t StructSize, int32_t MemoryType, int32_t Width,
                         int32_t Height, int32_t BitsPerPixel, int32_t Order, const TRGBQuad* Palette,
                         int32_t ViewPerspective, const uint8_t* Data, uint32_t DataSize);
// A new zero-filled bitmap in Dest of Width x Height stored pixels, like Source in everything else
// (format, palette, colour order, view perspective, resolution and the other attributes) but
// without a region. Dest's old contents are not freed.
int32_t Pix_CreateBitmapLike(TBitmapHandleRecord* Dest, const TBitmapHandleRecord* Source, int32_t Width,
                             int32_t Height);
// Frees the storage (and the stored region) and empties the record but keeps its size field.
int32_t Pix_FreeBitmap(TBitmapHandleRecord* Bitmap);
// Copy: Dest receives storage of its own with Source's pixels, palette and attributes (Dest's
// old contents are not freed: it must be empty or a working handle owned elsewhere). The pixels
// are shared until either bitmap is written, so copying costs no pixel traffic.
int32_t Pix_CopyBitmap(TBitmapHandleRecord* Dest, const TBitmapHandleRecord* Source, uint32_t StructSize);
// A copy of Source (as Pix_CopyBitmap) owned by the pointer, freed with its last owner; null when
// it cannot be made. For bitmaps handed between threads or kept by several owners.
std::shared_ptr<TBitmapHandleRecord> PixSharedCopy(const TBitmapHandleRecord& Source);
// Handle copy: Dest becomes a second handle on Source's storage; no pixels are copied.
int32_t Pix_CopyBitmapHandle(TBitmapHandleRecord* Dest, const TBitmapHandleRecord* Source, uint32_t StructSize);
// Copies the rectangle (stored coordinates) of Source into a new bitmap in Dest.
int32_t Pix_CopyBitmapRect(TBitmapHandleRecord* Dest, const TBitmapHandleRecord* Source, uint32_t StructSize,
                           int32_t Left, int32_t Top, int32_t Width, int32_t Height);
// Copies Width x Height pixels of Source at (SrcX, SrcY) onto Dest at (DstX, DstY), converting
// the pixel format; coordinates are top-left view coordinates of each bitmap. Flags 800 is a
// plain copy (source replaces destination); the rectangles are clipped to both bitmaps, and a
// destination with a region takes the pixels only inside it.
int32_t Pix_CombineBitmap(TBitmapHandleRecord* Dest, int32_t DstX, int32_t DstY, int32_t Width, int32_t Height,
                          const TBitmapHandleRecord* Source, int32_t SrcX, int32_t SrcY, uint32_t Flags);
inline constexpr uint32_t CB_OP_COPY = 800;

// Row transfer; results are the number of bytes copied or a negative code.
int32_t Pix_GetBitmapRow(const TBitmapHandleRecord* Bitmap, uint8_t* Buffer, int32_t Row, uint32_t Bytes);
int32_t Pix_PutBitmapRow(TBitmapHandleRecord* Bitmap, const uint8_t* Buffer, int32_t Row, uint32_t Bytes);
// Palette transfer: Count entries from First.
int32_t Pix_GetBitmapColors(const TBitmapHandleRecord* Bitmap, int32_t First, int32_t Count, TRGBQuad* Palette);
int32_t Pix_PutBitmapColors(TBitmapHandleRecord* Bitmap, int32_t First, int32_t Count, const TRGBQuad* Palette);
// Pixel access bracket (kept for callers that hold rows across calls; storage never moves).
int32_t Pix_AccessBitmap(TBitmapHandleRecord* Bitmap);
int32_t Pix_ReleaseBitmap(TBitmapHandleRecord* Bitmap);
// The colour of one pixel (stored coordinates) as 0x00BBGGRR, or a negative code.
int32_t Pix_GetPixelColor(const TBitmapHandleRecord* Bitmap, int32_t Row, int32_t Col, Pix_COLORREF* Color);
// Number of stored pixel buffers alive (for leak checks in tests).
size_t PixLiveBitmapCount();
