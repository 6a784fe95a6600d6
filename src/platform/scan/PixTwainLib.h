// The imaging engine's scanner source, shaped as the TWAIN calls its callers expect, over SANE.
// A session remembers its owner window and the chosen device. Selecting a source lists SANE's
// devices and lets the user choose one; acquiring scans on a worker thread while the owner's
// event loop keeps running (a progress window offers Cancel) and hands each page to the page
// callback on the calling thread, during the Acquire call. A feeder gives pages until it is
// empty; other sources give one page. A cancel (by the user, or by ending the session) ends the
// acquisition with -563 and no page reaches the callback after it.
#pragma once

#include "platform/pix/PixBitmap.h"

#include <cstdint>

struct TPixTwainSession;
using Pix_HTWAIN = TPixTwainSession*;

inline constexpr uint32_t PIX_TWAIN_START_SIZE = 808;
inline constexpr int32_t PIX_TWAIN_CANCELLED = -563;

// The session-start record.
struct TPixTwainStart {
    uint32_t uStructSize = 0;   // 808
    uint32_t hWnd = 0;          // owner window
    char Text1[256] = {};
    char Text2[256] = {};
    char Text3[32] = {};
    char Text4[256] = {};
};
static_assert(sizeof(TPixTwainStart) == PIX_TWAIN_START_SIZE);

// Receives one acquired page and owns it from then on; a result other than 1 asks for no
// further pages (the acquisition still succeeds).
using TPixTwainPageCallback = int32_t (*)(Pix_HTWAIN Session, TBitmapHandleRecord* Bitmap, void* UserData);

// The object name of the progress window shown while pages are scanned.
inline constexpr const char* PixTwainProgressName = "PixTwainProgress";

int32_t Pix_TwainInitSession(Pix_HTWAIN* Session, const TPixTwainStart* Start);
// Ends the session and sets it to null. A session that is selecting or acquiring is cancelled
// and freed when that call returns (-563).
int32_t Pix_TwainEndSession(Pix_HTWAIN* Session);
int32_t Pix_TwainStartCapsNeg(Pix_HTWAIN Session);
int32_t Pix_TwainEndCapsNeg(Pix_HTWAIN Session);
// Lets the user choose the session's device: 1, -563 when cancelled, -82 when there is none.
int32_t Pix_TwainSelectSource(Pix_HTWAIN Session, const void* Options);
// Acquires from the chosen device (the first one when none was chosen). Bitmap and
// TemplateFile are not used (pages go to Callback only); Flags are kept for the callers' sake.
int32_t Pix_TwainAcquire(Pix_HTWAIN Session, TBitmapHandleRecord* Bitmap, uint32_t StructSize,
                         TPixTwainPageCallback Callback, int32_t Flags, const char* TemplateFile, void* UserData);
