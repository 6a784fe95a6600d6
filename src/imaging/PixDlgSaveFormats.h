// The picture formats the save dialog offers: exactly those the engine writes, in the order of
// the format table (PixFormatTable.h), with the bits per pixel the engine offers for each
// (Pix_SaveBitsPerPixelList), and whether the quality factor means anything for them (JPEG only). The dialog shows the quality as the JPEG quality 1 … 100; the factor is 100 less it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TPixSaveFormat {
    std::string Caption;
    int32_t Format;
    std::string Extension;  // without the dot
    bool Quality;           // the quality factor applies
};

// The formats in the order the dialog lists them.
const std::vector<TPixSaveFormat>& PixSaveFormats();
// The entry of Format, or null when the dialog does not offer it.
const TPixSaveFormat* PixSaveFormatOf(int32_t Format);

// The depth a page of Depth bits is written in as Format: Depth when the engine writes the format
// in it, else the deepest the format has up to 24 bits (Depth for a format the engine does not
// write), so that a page whose colours were reduced or deepened can still be written.
int32_t PixSaveDepthFor(int32_t Format, int32_t Depth);

int32_t PixQualityOfQFactor(int32_t QFactor);
int32_t PixQFactorOfQuality(int32_t Quality);
