// How the library's list items store their data: integers, short strings, bitmaps as BMP file
// images of a chosen colour format, and string lists, each with a 32-bit size in front or
// block-compressed.
#pragma once

#include "platform/win/Gdi.h"

#include <cstdint>
#include <string>
#include <vector>

class TBitmap;
class TMemoryStream;
class TStream;
class TStrings;

void WriteByte(TStream& Stream, uint8_t Value);
uint8_t ReadByte(TStream& Stream);
void WriteInt32(TStream& Stream, int32_t Value);
int32_t ReadInt32(TStream& Stream);
// A length byte and at most 255 characters; longer texts are cut.
void WriteShortString(TStream& Stream, const std::string& Text);
std::string ReadShortString(TStream& Stream);

// The header of Bitmap's pixels at the depth Colors names (0 the bitmap's own, 2, 16, 256,
// 65536); 16 and 32 bits become 24.
void FillDIBHeader(HBITMAP Bitmap, BITMAPINFOHEADER& Header, int32_t Colors);
// The size of the header with its colour table, and of the pixels.
void DIBSizes(const BITMAPINFOHEADER& Header, int32_t& InfoSize, int32_t& ImageSize);
// Header, colour table and pixel rows of Bitmap, through Palette when given.
bool GetDIBData(HBITMAP Bitmap, HPALETTE Palette, BITMAPINFO& Info, int32_t Colors, std::vector<uint8_t>& Pixels);
// The BMP file image of Bitmap; raises "Bitmap image is not valid" without a handle.
std::vector<uint8_t> BuildBMPImage(HBITMAP Bitmap, HPALETTE Palette, int32_t Colors);
void WriteBMPImage(TStream& Stream, HBITMAP Bitmap, HPALETTE Palette, int32_t Colors, bool WithSize);
// The image without size, 2 colours for a monochrome bitmap; the stream is rewound.
void BitmapToDIBStream(TMemoryStream& Stream, TBitmap* Bitmap, int32_t Colors);

// Colors -1: the bitmap's own stream form.
void WriteBitmap(TStream& Stream, TBitmap* Bitmap, bool Compressed, int32_t Colors);
void ReadBitmap(TStream& Stream, TBitmap* Bitmap, bool Compressed);
void WriteStringList(TStream& Stream, TStrings* List, bool Compressed);
void ReadStringList(TStream& Stream, TStrings* List, bool Compressed);

// Writes Data as sized bytes or compressed blocks; ReadSizedOrCompressed reads it back.
void WriteSizedOrCompressed(TStream& Stream, TMemoryStream& Data, bool Compressed);
void ReadSizedOrCompressed(TStream& Stream, TMemoryStream& Data, bool Compressed);
