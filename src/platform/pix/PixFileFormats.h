// File format codes of the imaging engine.
#pragma once

#include <cstdint>

enum : int32_t {
    FILE_PCX = 1,
    FILE_GIF = 2,
    FILE_TIF = 3,
    FILE_TGA = 4,
    FILE_CMP = 5,
    FILE_BMP = 6,
    FILE_JPEG = 10,
    FILE_WMF = 15,
    FILE_EPS = 16,
    FILE_TIFLZW = 17,
    FILE_MAC = 51,
    FILE_IMG = 52,
    FILE_MSP = 53,
    FILE_WPG = 54,
    FILE_RAS = 55,
    FILE_PCT = 56,
    FILE_PCD = 57,
    FILE_DXF = 58,
    FILE_FLI = 61,
    FILE_CGM = 62,
    FILE_FAX = 68,
    FILE_ICA = 73,
    FILE_PNG = 75,
    FILE_PSD = 76,
    FILE_FPX = 80,
    FILE_DICOM = 90,
    FILE_ICO = 91,
    FILE_CUR = 92,
    FILE_AWD = 99,
    FILE_CUT = 108,
    FILE_XPM = 109,
    FILE_XBM = 110,
    FILE_IFF = 112,
    FILE_XWD = 113,
    FILE_CLP = 114,
    FILE_JBIG = 115,
    FILE_EMF = 116,
    FILE_ANI = 119,
    FILE_ITG = 122,
    FILE_DGN = 124,
    FILE_CALS = 129,
    FILE_FLC = 134,
    FILE_DRW = 136,
    FILE_PLT = 137,
    FILE_SGI = 142,
    FILE_PNM = 143,   // PBM, PGM and PPM as read; the program saves code 75 as PNG
    FILE_FIT = 150,   // FITS
    FILE_SCT = 151,   // Scitex continuous tone
    FILE_CRW = 152,   // camera raw: Canon CRW
    FILE_RAW = 153,   // camera raw: the other makers' formats
    FILE_SMP = 256,
    FILE_PSP = 267,
};
