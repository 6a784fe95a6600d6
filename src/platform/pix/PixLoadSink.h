// The page sink of the load entry points: allocates each page, hands bands to the caller's
// callback, converts to the depth asked for and keeps the first page when there is no callback
// (engine-internal).
#pragma once

#include "platform/pix/PixCodec.h"

class TPixLoadSink : public PixCodec::TPageSink {
public:
    struct TParams {
        int32_t BitsPerPixel = 0;
        int32_t Order = ORDER_BGR;
        uint32_t Flags = 0;
        FILEREADCALLBACK Callback = nullptr;
        void* UserData = nullptr;
        int32_t FirstPage = 0;  // 0-based
        int32_t ScaleDenom = 1;
        FILEINFO* FileInfo = nullptr;
        int32_t SizeDisk = 0;
        int32_t TotalPages = 0;  // when known before decoding; else the codec's count
    };
    explicit TPixLoadSink(const TParams& Params) : P(Params) {}
    ~TPixLoadSink() override;

    int32_t WantedBitsPerPixel() const override { return P.BitsPerPixel; }
    int32_t ScaleDenom() const override { return P.ScaleDenom; }
    bool InBands() const override { return (P.Flags & LOADFILE_IN_BANDS) != 0; }
    int32_t BeginPage(int32_t Index, const PixCodec::TFileFacts& Facts, const PixCodec::TPageLayout& Layout,
                      TBitmapHandleRecord*& Target) override;
    int32_t Band(int32_t Row, int32_t Rows, uint32_t Flags) override;
    int32_t EndPage() override;

    // Ends the load: the decoder's code in, the load's result out. Hands the last page to Out.
    int32_t Finish(int32_t DecodeCode, TBitmapHandleRecord* Out);
    int32_t PagesDelivered() const { return FPagesDone; }

private:
    int32_t Deliver(int32_t Row, int32_t Rows, uint32_t Flags);
    int32_t StopCode(int32_t CallbackResult);
    bool Converting() const;

    TParams P;
    TBitmapHandleRecord FPage;      // the page being decoded
    bool FPageOpen = false;
    bool FPageOwnedByCaller = false;
    bool FFirstBand = true;
    TBitmapHandleRecord FKept;      // without a callback: the first page
    bool FHaveKept = false;
    TBitmapHandleRecord FLast;      // with a callback: a handle on the last page delivered
    FILEINFO FInfoStore;            // information of the first page, passed to the callback
    int32_t FPagesDone = 0;
    int32_t FStop = 0;              // set when the callback ended the load
};

// Copies a page layout and file facts into a file-information record.
void PixFillFileInfo(FILEINFO& Info, const PixCodec::TFileFacts& Facts, const PixCodec::TPageLayout& Layout,
                     int32_t PageIndex, int32_t SizeDisk);
