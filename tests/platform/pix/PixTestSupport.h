// Small fixtures for the imaging engine tests: pictures with known pixels and temporary folders.
#pragma once

#include "platform/pix/PixBitmap.h"

#include <filesystem>
#include <string>

// A bitmap whose pixel (X, Y) has colour PixTestColor(X, Y) (24 or 32 bits), or index
// (X + Y) % colours with a distinct palette (1, 4, 8 bits).
TBitmapHandleRecord PixTestBitmap(int32_t Width, int32_t Height, int32_t BitsPerPixel);
uint32_t PixTestColor(int32_t X, int32_t Y);
// Colour of stored pixel (X, Y) as 0x00BBGGRR.
uint32_t PixTestPixel(const TBitmapHandleRecord& Bitmap, int32_t X, int32_t Y);
// Colour of top-left view pixel (X, Y).
uint32_t PixTestViewPixel(const TBitmapHandleRecord& Bitmap, int32_t X, int32_t Y);

class TPixTempDir {
public:
    TPixTempDir();
    ~TPixTempDir();
    std::string Path(const std::string& Name) const { return (FDir / Name).string(); }

private:
    std::filesystem::path FDir;
};

std::string PixReadFile(const std::string& FileName);
void PixWriteFile(const std::string& FileName, const std::string& Data);
