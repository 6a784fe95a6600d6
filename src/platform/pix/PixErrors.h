// Result codes of the imaging engine and the one table that turns a code into its text.
// 1 is success, 2 to 7 success with a remark, 0 "not successful", negative codes failures,
// 100 to 104 the outcomes of the imaging dialogs.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t PIX_FAILURE = 0;
inline constexpr int32_t PIX_SUCCESS = 1;
inline constexpr int32_t PIX_SUCCESS_ABORT = 2;
inline constexpr int32_t PIX_ERROR_NO_MEMORY = -1;
inline constexpr int32_t PIX_ERROR_INV_BITMAP = -2;
inline constexpr int32_t PIX_ERROR_MEMORY = -3;
inline constexpr int32_t PIX_ERROR_FILE_LSEEK = -4;
inline constexpr int32_t PIX_ERROR_FILE_WRITE = -5;
inline constexpr int32_t PIX_ERROR_FILE_READ = -7;
inline constexpr int32_t PIX_ERROR_INV_FILENAME = -8;
inline constexpr int32_t PIX_ERROR_FILE_FORMAT = -9;
inline constexpr int32_t PIX_ERROR_FILENOTFOUND = -10;
inline constexpr int32_t PIX_ERROR_INV_RANGE = -11;
inline constexpr int32_t PIX_ERROR_IMAGE_TYPE = -12;
inline constexpr int32_t PIX_ERROR_INV_PARAMETER = -13;
inline constexpr int32_t PIX_ERROR_FILE_OPEN = -14;
inline constexpr int32_t PIX_ERROR_UNKNOWN_COMP = -15;
inline constexpr int32_t PIX_ERROR_FEATURE_NOT_SUPPORTED = -16;
inline constexpr int32_t PIX_ERROR_QFACTOR = -21;
inline constexpr int32_t PIX_ERROR_BITPERPIXEL = -27;
inline constexpr int32_t PIX_ERROR_DECODE_TIME_LIMIT = -99;  // a decode ran past PIX_DECODE_TIME_LIMIT_MS
inline constexpr int32_t PIX_ERROR_USER_ABORT = -100;
inline constexpr int32_t PIX_ERROR_FILE_CREATE = -131;
inline constexpr int32_t PIX_ERROR_PAGE_NOT_FOUND = -310;
inline constexpr int32_t PIX_ERROR_FILE_READONLY = -805;
inline constexpr int32_t PIX_ERROR_LOAD_ABORT = -29;

// Sets Text to the sentence for Code; a code without an entry gives "Undefined Error: " and the
// code in decimal. Never fails.
void PixErrorText(int32_t Code, std::string& Text);
// The same text as a value.
std::string PixErrorText(int32_t Code);
