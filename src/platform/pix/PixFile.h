// File information, loading (whole files, memory and fed pieces) and saving with page modes.
//
// Pages are numbered from 1; page number 0 means page 1.
//
// Loading with a callback: the engine allocates one bitmap per page, decodes rows straight into
// it and calls the callback after each band of rows. Once the callback has returned 1 for a
// page's first band, that page's storage belongs to the caller (who typically takes the handle
// into a list there); the engine frees a page only when the callback stopped the load at its
// first band. Without a callback the first page loaded goes into Bitmap and belongs to the caller.
// A callback result of 1 goes on; a negative code stops the load with that code (-29 is the
// caller's own page-limit stop); 0 is a user abort and the load ends with PIX_ERROR_USER_ABORT;
// 2 stops the load successfully.
//
// Saving writes a temporary file in the target's folder and renames it over the target only when
// everything was written, so a failed or aborted save never touches an existing file.
#pragma once

#include "platform/pix/PixBitmapList.h"
#include "platform/pix/PixFileFormats.h"

#include <cstddef>
#include <string>
#include <vector>

// File information record (1144 bytes).
struct FILEINFO {
    uint32_t uStructSize = 0;      // 0: 1144
    int32_t Format = 0;            // 4: FILE_* code
    uint8_t Reserved1[16] = {};    // 8
    int32_t Width = 0;             // 24
    int32_t Height = 0;            // 28
    int32_t BitsPerPixel = 0;      // 32
    int32_t SizeDisk = 0;          // 36: bytes on disk
    int32_t SizeMem = 0;           // 40: bytes of the loaded page
    char Compression[20] = {};     // 44
    uint8_t Reserved2[8] = {};     // 64
    int32_t PageNumber = 0;        // 72
    int32_t TotalPages = 0;        // 76
    int32_t XResolution = 0;       // 80
    int32_t YResolution = 0;       // 84
    uint32_t Flags = 0;            // 88: FILEINFO_*
    int32_t LoopCount = 0;         // 92: 0 loops for ever
    int32_t GlobalWidth = 0;       // 96: animation canvas
    int32_t GlobalHeight = 0;      // 100
    uint32_t GlobalBackground = 0; // 104
    TRGBQuad GlobalPalette[256];   // 108
    uint8_t Reserved3[12] = {};    // 1132
};
static_assert(sizeof(FILEINFO) == 1144);

inline constexpr uint32_t FILEINFO_GLOBALBACKGROUND = 0x08;
inline constexpr uint32_t FILEINFO_GLOBALPALETTE = 0x10;
inline constexpr uint32_t FILEINFO_GLOBALLOOP = 0x20;

// Load options (44 bytes).
struct LOADFILEOPTION {
    uint32_t uStructSize = 0;   // 0: 44
    uint8_t Reserved1[8] = {};  // 4
    uint32_t Flags = 0;         // 12
    int32_t Passes = 0;         // 16
    int32_t PageNumber = 0;     // 20
    int32_t ScaleDenom = 1;     // 24: JPEG scaled decoding: 1, 2, 4 or 8
    uint8_t Reserved2[16] = {}; // 28
};
static_assert(sizeof(LOADFILEOPTION) == 44);

// Save options (1650 bytes).
#pragma pack(push, 1)
struct SAVEFILEOPTION {
    uint32_t uStructSize = 0;      // 0: 1650
    uint8_t Reserved1[8] = {};     // 4
    uint32_t Flags = 0;            // 12: ESO_*
    int32_t Passes = 0;            // 16
    int32_t PageNumber = 0;        // 20
    int32_t GlobalWidth = 0;       // 24
    int32_t GlobalHeight = 0;      // 28
    int32_t LoopCount = 0;         // 32
    uint32_t GlobalBackground = 0; // 36
    TRGBQuad GlobalPalette[256];   // 40
    uint8_t Reserved2[586] = {};   // 1064
};
#pragma pack(pop)
static_assert(sizeof(SAVEFILEOPTION) == 1650);

inline constexpr uint32_t ESO_GLOBALBACKGROUND = 0x4;
inline constexpr uint32_t ESO_GLOBALPALETTE = 0x8;
inline constexpr uint32_t ESO_NOPALETTE = 0x10;
inline constexpr uint32_t ESO_GLOBALLOOP = 0x20;
inline constexpr uint32_t ESO_INSERTPAGE = 0x400;
inline constexpr uint32_t ESO_REPLACEPAGE = 0x800;
// Written as fast as the format allows, for a scratch file this program reads back soon, which a
// crash may lose: the least compression (PNG: deflate's fastest level, one cheap filter for every
// row), and not flushed to the disk.
inline constexpr uint32_t ESO_FASTEST = 0x2000000;

// Load flags.
inline constexpr uint32_t LOADFILE_ALLOCATE = 0x1;
inline constexpr uint32_t LOADFILE_STORE = 0x2;
inline constexpr uint32_t LOADFILE_MULTIPAGE = 0x10;
// The pages' memory is provided as the decoder writes it (PIX_MEMORY_ON_USE).
inline constexpr uint32_t LOADFILE_MEMORY_ON_USE = 0x20;
// The decoder may split the page over several threads where the file allows it (a JPEG whose
// restart markers begin rows); the page then reaches the callback as one band.
inline constexpr uint32_t LOADFILE_IN_BANDS = 0x40;

// Band flags passed to the load callback.
inline constexpr uint32_t FILEREAD_FIRSTPASS = 0x1;
inline constexpr uint32_t FILEREAD_LASTPASS = 0x2;
inline constexpr uint32_t FILEREAD_FIRSTROW = 0x4;
inline constexpr uint32_t FILEREAD_LASTROW = 0x8;
inline constexpr uint32_t FILEREAD_COMPRESSED = 0x10;

// Load callback: Rows rows starting at stored row Row were written into Bitmap; Buffer is the
// first of them. See the header comment for the result.
using FILEREADCALLBACK = int32_t (*)(FILEINFO* FileInfo, TBitmapHandleRecord* Bitmap, uint8_t* Buffer,
                                     uint32_t Flags, int32_t Row, int32_t Rows, void* UserData);
// Save row callback: fill Rows rows from Row into Buffer (BytesPerLine each); 1 to go on.
using FILESAVECALLBACK = int32_t (*)(TBitmapHandleRecord* Bitmap, uint8_t* Buffer, int32_t Row, int32_t Rows,
                                     void* UserData);
// Asked for the layout of a file the engine cannot describe; no format here needs it, so the
// engine never calls it, but it is kept and handed back like the other process-wide settings.
using FILEINFOCALLBACK = int32_t (*)(int32_t FileHandle, FILEINFO* FileInfo, void* UserData);

int32_t Pix_GetDefaultLoadFileOption(LOADFILEOPTION* Options, uint32_t StructSize);
int32_t Pix_GetDefaultSaveFileOption(SAVEFILEOPTION* Options, uint32_t StructSize);
int32_t Pix_SetLoadInfoCallback(FILEINFOCALLBACK Callback, void* UserData, FILEINFOCALLBACK* OldCallback,
                                void** OldUserData);

// File information of the page in LoadOptions (page 1 when null), with the file's page count.
// Flags is accepted for compatibility.
int32_t Pix_FileInfo(const std::string& FileName, FILEINFO* Info, uint32_t StructSize, uint32_t Flags,
                     const LOADFILEOPTION* LoadOptions);
int32_t Pix_FileInfoMemory(const uint8_t* Buffer, size_t Size, FILEINFO* Info, uint32_t StructSize,
                           uint32_t Flags, const LOADFILEOPTION* LoadOptions);
// Which of the six Photo CD resolutions (Base/16, Base/4, Base, 4Base, 16Base, 64Base) the file
// holds: 1 each that it does. A file that is no Photo CD gives -9 and all zero.
int32_t Pix_GetPCDResolution(const std::string& FileName, int32_t Resolutions[6]);

// Loads from the page in LoadOptions (page 1 without options); with LOADFILE_MULTIPAGE the
// following pages too. BitsPerPixel 0 keeps the file's depth. FileInfo, when given, receives the
// information of the first page loaded.
int32_t Pix_LoadFile(const std::string& FileName, TBitmapHandleRecord* Bitmap, uint32_t StructSize,
                     int32_t BitsPerPixel, int32_t Order, uint32_t Flags, FILEREADCALLBACK Callback,
                     void* UserData, const LOADFILEOPTION* LoadOptions, FILEINFO* FileInfo);
int32_t Pix_LoadMemory(const uint8_t* Buffer, size_t Size, TBitmapHandleRecord* Bitmap, uint32_t StructSize,
                       int32_t BitsPerPixel, int32_t Order, uint32_t Flags, FILEREADCALLBACK Callback,
                       void* UserData, const LOADFILEOPTION* LoadOptions, FILEINFO* FileInfo);
// Loads pages into a new bitmap list: Count pages from the page in LoadOptions, -1 for all.
int32_t Pix_LoadBitmapList(const std::string& FileName, HBITMAPLIST* List, int32_t BitsPerPixel, int32_t Order,
                           int32_t Count, const LOADFILEOPTION* LoadOptions);

// Feed loading: the data arrives in pieces and is gathered; Pix_StopFeedLoad decodes it and hands
// the pages to the callback as Pix_LoadFile does. It returns -7 when the data ended inside a page
// (the pages before it were delivered).
int32_t Pix_StartFeedLoad(TBitmapHandleRecord* Bitmap, uint32_t StructSize, int32_t BitsPerPixel, int32_t Order,
                          uint32_t Flags, FILEREADCALLBACK Callback, void* UserData, Pix_HANDLE* FeedHandle,
                          const LOADFILEOPTION* LoadOptions, FILEINFO* FileInfo);
int32_t Pix_FeedLoad(Pix_HANDLE FeedHandle, const uint8_t* Buffer, uint32_t Size);
int32_t Pix_StopFeedLoad(Pix_HANDLE FeedHandle);

// Quality factors: 0 is the best quality and 99 the smallest file (JPEG quality 100 - factor);
// any other value gives the default JPEG quality 75. Saves write page 1 of a new file unless the
// options say otherwise: PageNumber 2 appends a page; ESO_INSERTPAGE inserts before PageNumber
// and ESO_REPLACEPAGE replaces PageNumber (0 or 1: the first page). Page modes other than
// overwrite need a format that holds several pages (GIF, TIFF). A file is written by the rule for
// writing (TWriteTarget, rtl/FileUtils.h), and what it refuses raises that rule's EInOutError, in
// its words: a name that leads to no file ("<name> is a named pipe, not a file"), another user's
// link where others write, a name that leads elsewhere by the time it is written than when it was
// looked at or asked about (EAGAIN), a folder on the way missing or a file that cannot be made in
// its folder (the system's reason by the name). A read-only file gives -805 (PIX_ERROR_FILE_READONLY).
int32_t Pix_SaveBitmap(const std::string& FileName, TBitmapHandleRecord* Bitmap, int32_t Format,
                       int32_t BitsPerPixel, int32_t QFactor, const SAVEFILEOPTION* SaveOptions);
int32_t Pix_SaveBitmapList(const std::string& FileName, HBITMAPLIST List, int32_t Format, int32_t BitsPerPixel,
                           int32_t QFactor, const SAVEFILEOPTION* SaveOptions);
// Bitmap followed by the first LayerCount pages of Layers as its layers (the further images of
// a multi-image format); a format of one image refuses layers (-16).
int32_t Pix_SaveBitmapWithLayers(const std::string& FileName, TBitmapHandleRecord* Bitmap, int32_t Format,
                                 int32_t BitsPerPixel, int32_t QFactor, HBITMAPLIST Layers, uint32_t LayerCount,
                                 const SAVEFILEOPTION* SaveOptions);
// Rows come from Callback (Bitmap gives the layout). Flags is accepted for compatibility.
int32_t Pix_SaveFile(const std::string& FileName, TBitmapHandleRecord* Bitmap, int32_t Format, int32_t BitsPerPixel,
                     int32_t QFactor, uint32_t Flags, FILESAVECALLBACK Callback, void* UserData,
                     const SAVEFILEOPTION* SaveOptions);
// Encodes one page into memory.
int32_t Pix_SaveBitmapMemory(std::string& Buffer, TBitmapHandleRecord* Bitmap, int32_t Format,
                             int32_t BitsPerPixel, int32_t QFactor, const SAVEFILEOPTION* SaveOptions);

// The bits per pixel the engine writes Format in, ascending; empty when it cannot write Format.
std::vector<int32_t> Pix_SaveBitsPerPixelList(int32_t Format);

// The JPEG quality a quality factor stands for.
int32_t PixJpegQuality(int32_t QFactor);
// Encodes an 8-bit grey or 24-bit page as JPEG in at most MaxStrips horizontal strips, which run
// on up to 8 threads; the JPEG saver does so for pages of a megapixel or more.
int32_t PixJpegEncodeInStrips(std::string& Out, const TBitmapHandleRecord& Page, int32_t QFactor, int32_t MaxStrips);
// A band of a JPEG file that begins at a restart marker starting a row of MCUs: the file's
// headers with the height of the rows from FirstRow down (Header), then the file's entropy-coded
// data from DataAt on, decode to rows FirstRow … of the picture. Its restart markers keep the
// file's numbers, which run RestartBase ahead of those a decoder counts from the band's start.
// The band owns rows FirstRow … FirstRow + Rows − 1; where colour is sampled every other row, the
// colour of its first row is taken from the row above, so the band above decodes the first
// Overlap of these rows too (they are exact there) and this band decodes them only to go on.
struct TPixJpegBand {
    int32_t FirstRow = 0, Rows = 0, Overlap = 0;
    std::vector<uint8_t> Header;
    size_t DataAt = 0;
    int32_t RestartBase = 0;
};
// The file cut into at most MaxBands such bands, at restart markers that begin a row of MCUs;
// empty when it cannot be cut (no such markers, not one Huffman-coded sequential scan, damaged).
std::vector<TPixJpegBand> PixJpegBands(const uint8_t* Data, size_t Size, int32_t MaxBands);
// Every restart interval of the file as a band of its own, when each holds whole rows of at
// least MinMcus MCUs; its header says the picture has no restarts (libjpeg decodes such a picture
// faster) and its Overlap is 0: the rows beside a cut are exact only where no colour is sampled
// across rows at the decoded scale. Empty when the file cannot be cut so.
std::vector<TPixJpegBand> PixJpegIntervals(const uint8_t* Data, size_t Size, int64_t MinMcus);
