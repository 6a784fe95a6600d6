// TPixImage: the windowed control that shows and edits one picture. The picture is a list of
// pages held by the imaging engine; one page is current and is what the control paints,
// processes and saves. Every operation reports a result code (1 success) through ReportError,
// which raises EPixImageError when EnableMethodErrors is on.
//
// The features built on this core (regions and the marching frame, the floater, mouse and key
// handling, scroll messages, the magnifying glass and pan window, the processing and drawing
// commands, animation playback, drag and drop, internet loading and the database link) attach
// to the protected hooks below, which this class calls where those features take part.
#pragma once

#include "imaging/PixDBLink.h"
#include "imaging/PixErr.h"
#include "platform/net/NetDownload.h"
#include "platform/pix/PixBitmapList.h"
#include "platform/pix/PixFile.h"
#include "platform/pix/PixFormatOptions.h"
#include "platform/pix/PixRegion.h"
#include "platform/pix/PixStatus.h"
#include "platform/win/WinTypes.h"
#include "ui/GraphicsObjects.h"
#include "ui/WinControl.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBindStatusCallBack;
class TDragData;
class TPixDropSite;
template <class TControl>
class TPixDropTarget;
class TPixLoadBehind;
class TIcon;
class TTimer;
class TPixImage;

enum TPaintSizeMode : uint8_t { smNormal, smStretch, smFitSides, smFit, smZoom };
enum TPaletteType : uint8_t { ppAuto, ppFixed, ppAutoNetscape, ppFixedNetscape };
enum TBitonalScaling : uint8_t { btsNormal, btsFavorBlack, btsScaleToGray };
enum TPaintDither : uint8_t { pdOrdered, pdDiffusion };
enum TPaintScaling : uint8_t { psNormal, psResample, psBicubic };
enum TReadyState : uint8_t { rsLoading, rsComplete };
enum TFrameOuterStyle : uint8_t { fosInset, fosRaised };
enum TFrameInnerStyle : uint8_t { fisInset, fisRaised };
enum TTransitionStyle : uint8_t { etsNone, etsGradient, etsPattern };
enum TPatternStyle : uint8_t {
    epsSolid, epsTransparent, epsHorzLine, epsVertLine, epsDownwarDiag, epsUpwardDiag, epsCross, epsDiagCross
};
enum TShapeBackStyle : uint8_t {
    sbsTransparent, sbsOpaque, sbsTranslucent, sbsTiledImage, sbsTranslucentTiledImage, sbsGradient,
    sbsTranslucentGradient
};
enum TShapeBorderStyle : uint8_t { sbrTransparent, sbrSolid, sbrDash, sbrDot, sbrDashDot, sbrDashDotDot };
enum TShapeInnerBandStyle : uint8_t { sibNone, sibInset, sibRaised };
enum TShapeOuterBandStyle : uint8_t { sobNone, sobInset, sobRaised };
// The text styles of the drawing commands (named PixTextStyle in code that also sees the
// framework's font styles).
enum TTextStyle : uint8_t {
    etsNormal, etsInsetLight, etsInsetExtraLight, etsInsetHeavy, etsInsetExtraHeavy, etsRaisedLight,
    etsRaisedHeavy, etsDropShadow, etsBlockShadow, etsOutLineBlock, etsRaisedExtraHeavy, etsRaisedExtraLight
};
enum TTextAlign : uint8_t {
    etaLeftTop, etaLeftVcenter, etaLeftBottom, etaHcenterTop, etaHcenterVcenter, etaHcenterBottom, etaRightTop,
    etaRightVcenter, etaRightBottom
};

using TBitmapHandle = uint32_t;

// Sent (without parameters) by the imaging dialogs after they changed the control's bitmap.
inline constexpr UINT WM_PIXBITMAPCHANGED = WM_APP + 2000;

using TDropFileEvent = std::function<void(TObject* Sender, const std::string& fName)>;
using TPanWinEvent = std::function<void(TObject* Sender, Pix_HANDLE hPanWin, int iFlag)>;
using TStatusEvent = std::function<void(TObject* Sender, int Percent)>;
using TAnimationEvent = std::function<void(TObject* Sender, bool bEnable)>;
using TPaintNotificationEvent = std::function<void(TObject* Sender, uint32_t uPass, uint32_t uType)>;
using TZoomInDoneEvent = std::function<void(TObject* Sender, int x, int y)>;
using TReadyStateEvent = std::function<void(TObject* Sender, TReadyState ReadyState)>;
using TLoadInfoEvent = std::function<void(TObject* Sender)>;
// The drag-and-drop events: the drag's button and shift state and the point (client coordinates).
using TOLEStartDragEvent = std::function<void(TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TOLEDragOverEvent = TOLEStartDragEvent;
using TOLECompleteDragEvent = TOLEStartDragEvent;

// Change kinds passed to NotifyChange.
enum : int {
    pcCleared = 1, pcShear = 2, pcSaveOptions = 4, pcLoaded = 5, pcPainted = 6, pcRotated = 7, pcResized = 8,
    pcScrolled = 11, pcFlipped = 12, pcMirrored = 13, pcRendered = 14
};

// One scroll bar of the control (0 horizontal, 1 vertical).
class TPixScrollInfo : public TObject {
public:
    TPixScrollInfo(TPixImage* Control, int Kind) : FControl(Control), FKind(Kind) {}
    TPixImage* Control() const { return FControl; }
    int Kind() const { return FKind; }

private:
    TPixImage* FControl;
    int FKind;
};

// A rectangle as left, top, width and height.
struct TPixRect {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    TRect ToRect() const { return TRect(Left, Top, Left + Width, Top + Height); }
    friend bool operator==(const TPixRect&, const TPixRect&) = default;
};

// A save of a control's page taken as the page is now (TPixImage::PageSave): the pixels are
// shared with the page until either is written, and the options are the ones Save would use, so
// any thread may write it later while the control goes on. A GIF save takes all the pages, as
// Save does.
class TPixPageSave {
public:
    TPixPageSave() = default;
    ~TPixPageSave();
    TPixPageSave(const TPixPageSave&) = delete;
    TPixPageSave& operator=(const TPixPageSave&) = delete;

    // Writes the file as Save writes it (atomically); the engine's code. What the rule for writing
    // refuses is raised in its words (EInOutError, Pix_SaveBitmap), as Save raises it.
    int32_t Write(const std::string& FileName);
    // The file is written as fast as its format allows (the least compression, not flushed to
    // the disk), for a scratch file read back soon (ESO_FASTEST).
    void PreferSpeed() { FOptions.Flags |= ESO_FASTEST; }
    int64_t Pixels() const { return static_cast<int64_t>(FPage.Width) * FPage.Height; }

private:
    friend class TPixImage;
    TBitmapHandleRecord FPage{};
    HBITMAPLIST FPages = 0;  // a GIF's pages
    SAVEFILEOPTION FOptions{};
    int32_t FFormat = 0;
    int32_t FBitsPerPixel = 0;
    int32_t FQuality = 0;
};

class TPixImage : public TCustomControl {
public:
    explicit TPixImage(TComponent* AOwner);
    ~TPixImage() override;
    const char* ClassName() const override { return "TPixImage"; }

    // ---- Errors ----
    int32_t LastError() const { return FLastError; }
    std::string ErrorText() const;
    bool EnableMethodErrors() const { return FEnableMethodErrors; }
    void SetEnableMethodErrors(bool Value) { FEnableMethodErrors = Value; }
    // Stores Code as LastError and returns it; raises EPixImageError when Code is not 1,
    // EnableMethodErrors is on and Raise is set.
    int32_t ReportError(const std::string& Operation, int32_t Code, bool Raise);
    // Stores Code and raises whatever EnableMethodErrors says.
    [[noreturn]] void RaiseError(const std::string& Operation, int32_t Code);
    // LastError -13 and "<Name> \n <Property>: Invalid value passed.".
    [[noreturn]] void InvalidValue(const std::string& PropertyName);
    // The processing guard, then for Code <> 1: raise "Image Not allocated." without a picture,
    // else LastError := 1.
    int32_t CheckImage(const std::string& Operation, int32_t Code);
    void SuppressMethodErrors();
    void RestoreMethodErrors();

    // ---- Pages and bitmap access ----
    // The current page's record, or null without a picture or while a command with progress runs.
    TBitmapHandleRecord* Bitmap();
    // With RefBitmap the control takes over Source's pixels and empties the caller's record.
    int32_t SetBitmap(TBitmapHandleRecord* Source);
    // A block of the engine's memory registry holding a copy of the current page (0 without).
    uint32_t OCXBitmap();
    // Assigns the record in a block: its own contents, or (behind a "pixl" header of 24 bytes)
    // the record in the block whose id the header's third field holds. Only blocks this process
    // made are accepted. 0 frees the block handed out by OCXBitmap.
    int32_t SetOCXBitmap(uint32_t Handle);
    int32_t SetBitmapList(HBITMAPLIST Source);
    HBITMAPLIST PageList() const { return FPageList; }
    int32_t PageIndex() const { return FPageIndex; }
    bool ImageAllocated() const { return FImageAllocated; }
    int32_t BitmapListCount();
    void DeletePage();
    void SetBitmapEnableTransparency(bool Value);
    void SetBitmapTransparentColor(TColor Value);
    bool UseLUT() const { return FUseLUT; }
    void SetUseLUT(bool Value);
    int32_t ColorCount();
    HDC GetBitmapDC();
    void ReleaseBitmapDC();
    int32_t BitmapWidth() const { return FInfo.ViewWidth; }
    int32_t BitmapHeight() const { return FInfo.ViewHeight; }

    // ---- The processing protocol ----
    void BeginProcessing(TBitmapHandleRecord* Target);
    virtual void EndProcessing(TBitmapHandleRecord* Target);
    // Runs one image-changing library call on the current page inside the protocol and reports
    // it as Operation; Kind (when not 0) goes to NotifyChange on success.
    int32_t ProcessCommand(const std::string& Operation, int Kind,
                           const std::function<int32_t(TBitmapHandleRecord* Target)>& Call);
    // The protocol alone: guard, then -2 without a page, else Call on the page between
    // BeginProcessing and EndProcessing (also when it raises); its code is returned unreported,
    // PIX_ERROR_NO_MEMORY when it ran out of memory (std::bad_alloc).
    int32_t RunOnPage(const std::function<int32_t(TBitmapHandleRecord* Target)>& Call);
    // The same on another record (the floater's pixels).
    int32_t RunOnTarget(TBitmapHandleRecord* Target, const std::function<int32_t(TBitmapHandleRecord* Target)>& Call);
    // An engine call that changes a page and touches nothing else (its values captured by value).
    using TPageCall = std::function<int32_t(TBitmapHandleRecord* Page)>;
    // Runs a change of Page (this control's page, or the one an imaging dialog changes): at once,
    // or through PageWorkRunner while the owner has one set (the main window's edit commands
    // change a large page on a worker, over a copy that the page takes at the end). The change's
    // code.
    int32_t RunPageWork(TBitmapHandleRecord* Page, const TPageCall& Call);
    using TPageWorkRunner = std::function<int32_t(TBitmapHandleRecord* Page, const TPageCall& Call)>;
    TPageWorkRunner PageWorkRunner;
    int32_t Size(int32_t Width, int32_t Height, uint32_t Flags);
    // Filters and colour changes of the page; arguments reach the engine unchecked.
    int32_t Oilify(int32_t Dim);
    int32_t AddNoise(int32_t Range, int32_t Channel);
    int32_t Average(int32_t Dim);
    int32_t Contrast(int32_t Change);
    int32_t Emboss(int32_t Direction, int32_t Depth);
    int32_t Fill(TColor Color);
    int32_t GammaCorrect(int32_t Gamma);
    int32_t Hue(int32_t Angle);
    int32_t Intensity(int32_t Change);
    int32_t Invert();
    int32_t Median(int32_t Dim);
    int32_t Mosaic(int32_t Dim);
    int32_t Posterize(int32_t Levels);
    int32_t Saturation(int32_t Change);
    int32_t Sharpen(int32_t Sharpness);
    int32_t SpatialFilter(int32_t Filter);
    int32_t StretchIntensity();
    int32_t IntensityDetect(int32_t Low, int32_t High, TColor InColor, TColor OutColor, int32_t Channel);
    // Copies Source's rectangle onto the page (-13 when the Bitmap property reads none).
    int32_t Combine(int32_t XDst, int32_t YDst, int32_t Width, int32_t Height, const TBitmapHandleRecord* Source,
                    int32_t XSrc, int32_t YSrc, uint32_t Operation);
    // Transforms of the page (Angle of Rotate in hundredths of a degree, of FastRotate in degrees).
    int32_t Reverse();
    int32_t Flip();
    int32_t Shear(int32_t Angle, bool Horizontal, TColor FillColor);
    virtual int32_t Rotate(int32_t Angle, uint32_t Flags, TColor FillColor);
    virtual int32_t FastRotate(int32_t Angle);
    // With PaletteFlags 0x10 the page takes the colours of UserPalette.
    int32_t ColorRes(int32_t BitsPerPixel, int32_t PaletteFlags, int32_t DitherFlags, int32_t Colors);
    // Entry Index (0 … 255) of the palette ColorRes uses with flag 0x10; other indexes raise.
    void SetUserPalette(int32_t Index, TColor Color);
    const std::array<TRGBQuad, 256>& UserPalette() const { return FUserPalette; }
    bool Processing() const { return FProcessing; }
    // The control whose library operation runs (process-wide), and the abort flags.
    static TPixImage* CurrentImageControl() { return SCurrentImageControl; }
    static bool OperationAborted() { return SOperationAborted; }

    // ---- Loading, file information, saving ----
    int32_t Load(const std::string& FileName, int32_t BitsPerPixel, int32_t Page, int32_t PageCount);
    // Ends, as Load of the first page would have, a load of FileName that ran away from the
    // control (on a worker thread) and ended with Code: on success the control takes Page's
    // storage and Info becomes its file information; any other code leaves the control empty
    // with Code as its last error. Page is emptied either way.
    int32_t TakeLoadedPage(const std::string& FileName, int32_t Code, const FILEINFO& Info, TBitmapHandleRecord& Page);
    int32_t GetFileInfo(const std::string& FileName, int32_t Page);
    // A big JPEG picture opens reduced to the control's size first and is decoded whole behind
    // it; whatever reads or changes the page waits for the whole picture. True until it is there.
    bool DecodingBehind() const;
    // A load of data fed piece by piece, decoded at StopFeedLoad; the data is the picture's file:
    // once its picture is taken, the file information describes it as Load's describes a file.
    int32_t StartFeedLoad(int32_t BitsPerPixel, int32_t Page, int32_t PageCount);
    int32_t FeedLoad(const void* Buffer, int32_t Size);
    virtual int32_t StopFeedLoad();
    int32_t Save(const std::string& FileName, int32_t Format, int32_t BitsPerPixel, int32_t Quality,
                 int32_t PageMode);
    // The page as it is now, to be saved as Save would save it by whichever thread writes it;
    // null, with the last error set, when the page cannot be taken. The progress events Save
    // fires, when enabled, are not fired.
    std::unique_ptr<TPixPageSave> PageSave(int32_t Format, int32_t BitsPerPixel, int32_t Quality, int32_t PageMode);
    // The first page with the other pages as its layers (a format of several images). The page
    // list is whole again afterwards; the result is the engine's and is not reported.
    int32_t SaveWithLayers(const std::string& FileName, int32_t Format, int32_t BitsPerPixel, int32_t Quality,
                           const SAVEFILEOPTION* SaveOptions);
    const std::string& FileName() const { return FFileName; }
    int32_t FileInfoFormat() const { return FFileInfo.Format; }
    int32_t FileInfoWidth() const { return FFileInfo.Width; }
    int32_t FileInfoHeight() const { return FFileInfo.Height; }
    int32_t FileInfoBitsPerPixel() const { return FFileInfo.BitsPerPixel; }
    int32_t FileInfoSizeDisk() const { return FFileInfo.SizeDisk; }
    int32_t FileInfoSizeMem() const { return FFileInfo.SizeMem; }
    std::string FileInfoCompression() const { return FFileInfo.Compression; }
    int32_t FileInfoPage() const { return FFileInfoPage; }
    int32_t FileInfoTotalPages() const { return FFileInfo.TotalPages; }
    int32_t FileInfoXResolution() const { return FFileInfo.XResolution; }
    int32_t FileInfoYResolution() const { return FFileInfo.YResolution; }
    int32_t FileInfoGlobalWidth() const { return FFileInfo.GlobalWidth; }
    int32_t FileInfoGlobalHeight() const { return FFileInfo.GlobalHeight; }
    // All of the file's information above, and giving it back with a page put back after a
    // load that failed (which leaves the information of the file that failed).
    const FILEINFO& FileInfo() const { return FFileInfo; }
    void SetFileInfo(const FILEINFO& Info) { FFileInfo = Info; }
    bool IsAnimatedFile() const { return FIsAnimatedFile; }
    bool AnimationLoop() const { return FAnimationLoop; }
    // Animation playback over the page list (PixMainAnimate.cpp): True plays the pages as the
    // frames of an animation on a canvas of the first page's size; False stops and shows the
    // current page again.
    bool AnimationEnable() const { return FAnimationEnable; }
    void SetAnimationEnable(bool Value);
    bool PCDResolution(int Index) const { return Index >= 0 && Index < 6 && FPCDResolutions[Index]; }
    // The animated-file rule: format 2 with more than one page, or 59, 61, 119 and 134.
    static bool IsAnimatedFormat(int32_t Format, int32_t TotalPages);

    // ---- Painting and display rectangles ----
    virtual void RecalcLayout();
    virtual bool RealizePaintPalette(bool Background);
    void PaintAnimationFrame();
    int32_t Render(HDC DC, int32_t Left, int32_t Top, int32_t Width, int32_t Height);
    int32_t SetDstClipRect(int32_t Left, int32_t Top, int32_t Width, int32_t Height);
    int32_t SrcLeft() const { return FSrc.Left; }
    int32_t SrcTop() const { return FSrc.Top; }
    int32_t SrcWidth() const { return FSrc.Width; }
    int32_t SrcHeight() const { return FSrc.Height; }
    const TPixRect& Src() const { return FSrc; }
    const TPixRect& SrcClip() const { return FSrcClip; }
    const TPixRect& Dst() const { return FDst; }
    const TPixRect& DstClip() const { return FDstClip; }
    void SetDstClipLeft(int32_t Value);
    void SetDstClipTop(int32_t Value);
    void SetDstClipWidth(int32_t Value);
    void SetDstClipHeight(int32_t Value);
    const TRect& DisplayRect() const { return FDisplayRect; }
    double ScaleX() const { return FScaleX; }
    double ScaleY() const { return FScaleY; }
    int32_t ViewWidth() const { return FViewWidth; }
    int32_t ViewHeight() const { return FViewHeight; }
    int32_t FrameWidth() const { return FFrameWidth; }
    int32_t HScrollPos() const { return FHScrollPos; }
    int32_t VScrollPos() const { return FVScrollPos; }
    int32_t HScrollMax() const { return FHScrollMax; }
    int32_t VScrollMax() const { return FVScrollMax; }
    // The scroll operation (moves the picture and the children by whole pixels).
    void ScrollBy(int32_t DX, int32_t DY);
    // The client area less FrameWidth on every side.
    TRect DisplayClientRect() const;
    int32_t FillBackground();
    void ResetView();
    void CenterDisplayRect();

    // ---- Regions (PixMainRegions.cpp) ----
    // Offsets and points are in top-left bitmap coordinates, as the picture is shown.
    bool HasRgn();
    int32_t FreeRgn();
    int32_t OffsetRgn(int32_t DX, int32_t DY);
    // A GDI region in top-left bitmap coordinates; the caller frees it with DeleteRgnHandle.
    HRGN GetRgnHandle();
    bool DeleteRgnHandle(HRGN Region);
    bool IsPtInRgn(int32_t X, int32_t Y);
    int32_t SetRgnHandle(HRGN Region, int32_t XOffset, int32_t YOffset, int32_t CombineMode);
    // 0 none, 1 frame, 2 marching frame, 3 colour fill.
    uint8_t RgnFrameType() const { return FRgnFrameType; }
    void SetRgnFrameType(uint8_t Value);
    TColor RgnFrameColor() const { return FRgnFrameColor; }
    void SetRgnFrameColor(TColor Value) { FRgnFrameColor = Value; }
    uint32_t MarchPhase() const { return FMarchPhase; }
    uintptr_t RgnTimer() const { return FRgnTimer; }
    int32_t RgnLeft() const { return FRgnLeft; }
    int32_t RgnTop() const { return FRgnTop; }
    int32_t RgnWidth() const { return FRgnWidth; }
    int32_t RgnHeight() const { return FRgnHeight; }
    // RgnXForm := the page as shown on the client area (perspective 1, the display scales,
    // offset by the display rectangle and the frame band).
    void RgnXFormToClient();

    // ---- Working bitmaps and coordinates ----
    // The page's region bounds copied as the floater's background (stored coordinates).
    int32_t CopyFloaterBackground();
    // RgnXForm := the page's view perspective, scales 1/1, offsets 0.
    void RgnXFormIdentity();
    const RGNXFORM& RgnXForm() const { return FRgnXForm; }
    void PolygonSize(uint32_t N);
    void SetPolygonPoint(int32_t Index, TPoint Point);
    const std::vector<TPoint>& PolygonPoints() const { return FPolygon; }
    int32_t ClientToBitmapX(int32_t X, int32_t Y);
    int32_t ClientToBitmapY(int32_t X, int32_t Y);
    int32_t CopyBitmapRectClipped(TBitmapHandleRecord* Dest, const TBitmapHandleRecord* Source, int32_t& Left,
                                  int32_t& Top, int32_t& Width, int32_t& Height);
    HBITMAP RenderToDDB(const TBitmapHandleRecord* Source, int32_t OffsetX, int32_t OffsetY, int32_t FullWidth,
                        int32_t FullHeight, int32_t Width, int32_t Height);
    void RefreshBitmapInfo();
    void ResetSrcRects();
    static void NormalizeRect(TRect& R);
    static uint32_t PaintFlags(TPaletteType Palette, TPaintDither Dither, TPaintScaling Scaling,
                               TBitonalScaling Bitonal);
    // OLE key state to mouse button and shift-state value.
    static int KeyStateButton(uint32_t KeyState);
    static int KeyStateShift(uint32_t KeyState);
    int32_t ApplyDisplayMode();

    // ---- Published: automatic behaviour ----
    bool AutoAnimate() const { return FAutoAnimate; }
    void SetAutoAnimate(bool Value) { FAutoAnimate = Value; }
    int32_t AutoAnimationLoop() const { return FAutoAnimationLoop; }
    void SetAutoAnimationLoop(int32_t Value) { FAutoAnimationLoop = Value; }
    bool AutoFloater() const { return FAutoFloater; }
    void SetAutoFloater(bool Value);
    bool AutoRepaint() const { return FAutoRepaint; }
    void SetAutoRepaint(bool Value);
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value);
    bool AutoSetRects() const { return FAutoSetRects; }
    void SetAutoSetRects(bool Value);
    // AutoSize (read through TControl::AutoSize): the control takes the displayed picture's size.
    void SetAutoSize(bool Value) override;
    bool CenterImage() const { return FCenterImage; }
    void SetCenterImage(bool Value);

    // ---- Published: background ----
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor Value);
    bool BackErase() const { return FBackErase; }
    void SetBackErase(bool Value) { FBackErase = Value; }
    int32_t BackgroundImageLeft() const { return FBackgroundImage.Left; }
    int32_t BackgroundImageTop() const { return FBackgroundImage.Top; }
    int32_t BackgroundImageWidth() const { return FBackgroundImage.Width; }
    int32_t BackgroundImageHeight() const { return FBackgroundImage.Height; }
    void SetBackgroundImageLeft(int32_t V) { FBackgroundImage.Left = V; }
    void SetBackgroundImageTop(int32_t V) { FBackgroundImage.Top = V; }
    void SetBackgroundImageWidth(int32_t V) { FBackgroundImage.Width = V; }
    void SetBackgroundImageHeight(int32_t V) { FBackgroundImage.Height = V; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TColor TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(TColor Value) { FTransparentColor = Value; }
    bool UseTransparentColor() const { return FUseTransparentColor; }
    void SetUseTransparentColor(bool Value) { FUseTransparentColor = Value; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

    // ---- Published: painting ----
    TBitonalScaling BitonalScaling() const { return FBitonalScaling; }
    void SetBitonalScaling(TBitonalScaling Value);
    int32_t PaintContrast() const { return FPaintContrast; }
    void SetPaintContrast(int32_t Value);
    TPaintDither PaintDither() const { return FPaintDither; }
    void SetPaintDither(TPaintDither Value);
    int32_t PaintEffect() const { return FPaintEffect; }
    void SetPaintEffect(int32_t Value);
    uint32_t PaintGamma() const { return FPaintGamma; }
    void SetPaintGamma(uint32_t Value);
    int32_t PaintIntensity() const { return FPaintIntensity; }
    void SetPaintIntensity(int32_t Value);
    uint32_t PaintMaxPasses() const { return FPaintMaxPasses; }
    void SetPaintMaxPasses(uint32_t Value);
    uint32_t PaintNotificationDelay() const { return FPaintNotificationDelay; }
    void SetPaintNotificationDelay(uint32_t Value) { FPaintNotificationDelay = Value; }
    TPaletteType PaintPalette() const { return FPaintPalette; }
    void SetPaintPalette(TPaletteType Value);
    bool PaintRgnOnly() const { return FPaintRgnOnly; }
    void SetPaintRgnOnly(bool Value);
    TPaintScaling PaintScaling() const { return FPaintScaling; }
    void SetPaintScaling(TPaintScaling Value);
    TPaintSizeMode PaintSizeMode() const { return FPaintSizeMode; }
    void SetPaintSizeMode(TPaintSizeMode Value);
    bool PaintSizeUseDPI() const { return FPaintSizeUseDPI; }
    void SetPaintSizeUseDPI(bool Value);
    bool PaintWhileLoad() const { return FPaintWhileLoad; }
    void SetPaintWhileLoad(bool Value) { FPaintWhileLoad = Value; }
    int32_t PaintZoomFactor();
    void SetPaintZoomFactor(int32_t Value);
    uint32_t PaintPass() const { return FPaintPass; }

    // ---- Published: effects and transitions ----
    uint32_t EffectDelay() const { return FEffectDelay; }
    void SetEffectDelay(uint32_t V) { FEffectDelay = V; }
    uint32_t EffectSpeed() const { return FEffectSpeed; }
    void SetEffectSpeed(uint32_t V) { FEffectSpeed = V; }
    uint32_t EffectCycles() const { return FEffectCycles; }
    void SetEffectCycles(uint32_t V) { FEffectCycles = V; }
    uint32_t EffectGrain() const { return FEffectGrain; }
    void SetEffectGrain(uint32_t Value);
    int32_t TransitionEffect() const { return FTransitionEffect; }
    void SetTransitionEffect(int32_t Value);
    // Whether the last paint's transition or paint effect is still unfolding on the effect timer.
    bool EffectRunning() const { return FEffectRun != nullptr; }
    TTransitionStyle TransitionStyle() const { return FTransitionStyle; }
    void SetTransitionStyle(TTransitionStyle V) { FTransitionStyle = V; }
    TColor GradientStartColor() const { return FGradientStartColor; }
    void SetGradientStartColor(TColor V) { FGradientStartColor = V; }
    TColor GradientEndColor() const { return FGradientEndColor; }
    void SetGradientEndColor(TColor V) { FGradientEndColor = V; }
    uint32_t GradientSteps() const { return FGradientSteps; }
    void SetGradientSteps(uint32_t Value);
    uint32_t GradientStyle() const { return FGradientStyle; }
    void SetGradientStyle(uint32_t Value);
    TPatternStyle PatternStyle() const { return FPatternStyle; }
    void SetPatternStyle(TPatternStyle V) { FPatternStyle = V; }
    TColor PatternBackColor() const { return FPatternBackColor; }
    void SetPatternBackColor(TColor V) { FPatternBackColor = V; }
    TColor PatternForeColor() const { return FPatternForeColor; }
    void SetPatternForeColor(TColor V) { FPatternForeColor = V; }
    TColor WandColor() const { return FWandColor; }
    void SetWandColor(TColor V) { FWandColor = V; }
    uint32_t WandSize() const { return FWandSize; }
    void SetWandSize(uint32_t V) { FWandSize = V; }

    // ---- Published: frame ----
    uint32_t FrameThickness() const { return FFrameThickness; }
    void SetFrameThickness(uint32_t Value);
    uint32_t FrameInnerThickness() const { return FFrameInnerThickness; }
    void SetFrameInnerThickness(uint32_t Value);
    uint32_t FrameOuterThickness() const { return FFrameOuterThickness; }
    void SetFrameOuterThickness(uint32_t Value);
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor Value);
    TFrameInnerStyle FrameInnerStyle() const { return FFrameInnerStyle; }
    void SetFrameInnerStyle(TFrameInnerStyle Value);
    TFrameOuterStyle FrameOuterStyle() const { return FFrameOuterStyle; }
    void SetFrameOuterStyle(TFrameOuterStyle Value);
    TColor FrameInnerHiliteColor() const { return FFrameInnerHiliteColor; }
    void SetFrameInnerHiliteColor(TColor Value);
    TColor FrameOuterHiliteColor() const { return FFrameOuterHiliteColor; }
    void SetFrameOuterHiliteColor(TColor Value);
    TColor FrameInnerShadowColor() const { return FFrameInnerShadowColor; }
    void SetFrameInnerShadowColor(TColor Value);
    TColor FrameOuterShadowColor() const { return FFrameOuterShadowColor; }
    void SetFrameOuterShadowColor(TColor Value);

    // ---- Published: scrolling and keys ----
    int32_t HScrollStep() const { return FHScrollStep; }
    void SetHScrollStep(int32_t Value);
    int32_t VScrollStep() const { return FVScrollStep; }
    void SetVScrollStep(int32_t Value);
    bool EnableKeyboard() const { return FEnableKeyboard; }
    void SetEnableKeyboard(bool V) { FEnableKeyboard = V; }
    bool EnableScroll() const { return FEnableScroll; }
    void SetEnableScroll(bool V) { FEnableScroll = V; }
    bool EnableZoomInRect() const { return FEnableZoomInRect; }
    void SetEnableZoomInRect(bool V) { FEnableZoomInRect = V; }

    // ---- Published: magnifier ----
    TPaletteType MagGlassPaintPalette() const { return FMagGlassPaintPalette; }
    void SetMagGlassPaintPalette(TPaletteType Value);
    TBitonalScaling MagGlassBitonalScaling() const { return FMagGlassBitonalScaling; }
    void SetMagGlassBitonalScaling(TBitonalScaling Value);
    TPaintDither MagGlassPaintDither() const { return FMagGlassPaintDither; }
    void SetMagGlassPaintDither(TPaintDither Value);
    TPaintScaling MagGlassPaintScaling() const { return FMagGlassPaintScaling; }
    void SetMagGlassPaintScaling(TPaintScaling Value);
    TCursor MagGlassPointer() const { return FMagGlassPointer; }
    void SetMagGlassPointer(TCursor Value);

    // ---- Published: pan window ----
    // The geometry reads refresh from the pan window while it is shown.
    int32_t PanWinX();
    void SetPanWinX(int32_t Value);
    int32_t PanWinY();
    void SetPanWinY(int32_t Value);
    int32_t PanWinWidth();
    void SetPanWinWidth(int32_t Value);
    int32_t PanWinHeight();
    void SetPanWinHeight(int32_t Value);
    const std::string& PanWinTitle() const { return FPanWinTitle; }
    void SetPanWinTitle(const std::string& Value);
    TColor PanWinRectColor() const { return FPanWinRectColor; }
    void SetPanWinRectColor(TColor Value);
    bool PanWinSysMenu() const { return FPanWinSysMenu; }
    void SetPanWinSysMenu(bool V) { FPanWinSysMenu = V; }
    TIcon* PanWinIcon() const { return FPanWinIcon; }
    void SetPanWinIcon(TIcon* Value);
    TCursor PanWinPointer() const { return FPanWinPointer; }
    void SetPanWinPointer(TCursor Value);
    TPaletteType PanWinPaintPalette() const { return FPanWinPaintPalette; }
    void SetPanWinPaintPalette(TPaletteType Value);
    TBitonalScaling PanWinBitonalScaling() const { return FPanWinBitonalScaling; }
    void SetPanWinBitonalScaling(TBitonalScaling Value);
    TPaintDither PanWinPaintDither() const { return FPanWinPaintDither; }
    void SetPanWinPaintDither(TPaintDither Value);
    TPaintScaling PanWinPaintScaling() const { return FPanWinPaintScaling; }
    void SetPanWinPaintScaling(TPaintScaling Value);

    // ---- Published: drawing ----
    TPenMode DrawMode() const { return FDrawMode; }
    void SetDrawMode(TPenMode V) { FDrawMode = V; }
    TColor DrawPenColor() const { return FDrawPenColor; }
    void SetDrawPenColor(TColor V) { FDrawPenColor = V; }
    TPenStyle DrawPenStyle() const { return FDrawPenStyle; }
    void SetDrawPenStyle(TPenStyle V) { FDrawPenStyle = V; }
    int32_t DrawPenWidth() const { return FDrawPenWidth; }
    void SetDrawPenWidth(int32_t V) { FDrawPenWidth = V; }
    TColor DrawFillColor() const { return FDrawFillColor; }
    void SetDrawFillColor(TColor V) { FDrawFillColor = V; }
    TBrushStyle DrawFillStyle() const { return FDrawFillStyle; }
    void SetDrawFillStyle(TBrushStyle V) { FDrawFillStyle = V; }
    bool DrawPersistence() const { return FDrawPersistence; }
    void SetDrawPersistence(bool V) { FDrawPersistence = V; }

    // ---- Published: shapes ----
    int32_t ShapeLeft() const { return FShape.Left; }
    void SetShapeLeft(int32_t V) { FShape.Left = V; }
    int32_t ShapeTop() const { return FShape.Top; }
    void SetShapeTop(int32_t V) { FShape.Top = V; }
    int32_t ShapeWidth() const { return FShape.Width; }
    void SetShapeWidth(int32_t V) { FShape.Width = V; }
    int32_t ShapeHeight() const { return FShape.Height; }
    void SetShapeHeight(int32_t V) { FShape.Height = V; }
    TShapeBackStyle ShapeBackgroundStyle() const { return FShapeBackgroundStyle; }
    void SetShapeBackgroundStyle(TShapeBackStyle V) { FShapeBackgroundStyle = V; }
    TColor ShapeBorderColor() const { return FShapeBorderColor; }
    void SetShapeBorderColor(TColor V) { FShapeBorderColor = V; }
    TShapeBorderStyle ShapeBorderStyle() const { return FShapeBorderStyle; }
    void SetShapeBorderStyle(TShapeBorderStyle V) { FShapeBorderStyle = V; }
    int32_t ShapeBorderThickness() const { return FShapeBorderThickness; }
    void SetShapeBorderThickness(int32_t V) { FShapeBorderThickness = V; }
    TColor ShapeInnerBandHiliteColor() const { return FShapeInnerBandHiliteColor; }
    void SetShapeInnerBandHiliteColor(TColor V) { FShapeInnerBandHiliteColor = V; }
    TColor ShapeOuterBandHiliteColor() const { return FShapeOuterBandHiliteColor; }
    void SetShapeOuterBandHiliteColor(TColor V) { FShapeOuterBandHiliteColor = V; }
    TColor ShapeInnerBandShadowColor() const { return FShapeInnerBandShadowColor; }
    void SetShapeInnerBandShadowColor(TColor V) { FShapeInnerBandShadowColor = V; }
    TColor ShapeOuterBandShadowColor() const { return FShapeOuterBandShadowColor; }
    void SetShapeOuterBandShadowColor(TColor V) { FShapeOuterBandShadowColor = V; }
    TShapeInnerBandStyle ShapeInnerBandStyle() const { return FShapeInnerBandStyle; }
    void SetShapeInnerBandStyle(TShapeInnerBandStyle V) { FShapeInnerBandStyle = V; }
    TShapeOuterBandStyle ShapeOuterBandStyle() const { return FShapeOuterBandStyle; }
    void SetShapeOuterBandStyle(TShapeOuterBandStyle V) { FShapeOuterBandStyle = V; }
    int32_t ShapeInnerBandThickness() const { return FShapeInnerBandThickness; }
    void SetShapeInnerBandThickness(int32_t V) { FShapeInnerBandThickness = V; }
    int32_t ShapeOuterBandThickness() const { return FShapeOuterBandThickness; }
    void SetShapeOuterBandThickness(int32_t V) { FShapeOuterBandThickness = V; }
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor V) { FShadowColor = V; }
    int32_t ShadowXDepth() const { return FShadowXDepth; }
    void SetShadowXDepth(int32_t V) { FShadowXDepth = V; }
    int32_t ShadowYDepth() const { return FShadowYDepth; }
    void SetShadowYDepth(int32_t V) { FShadowYDepth = V; }

    // ---- Published: text ----
    int32_t TextLeft() const { return FTextRect.Left; }
    void SetTextLeft(int32_t V) { FTextRect.Left = V; }
    int32_t TextTop() const { return FTextRect.Top; }
    void SetTextTop(int32_t V) { FTextRect.Top = V; }
    int32_t TextWidth() const { return FTextRect.Width; }
    void SetTextWidth(int32_t V) { FTextRect.Width = V; }
    int32_t TextHeight() const { return FTextRect.Height; }
    void SetTextHeight(int32_t V) { FTextRect.Height = V; }
    TTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TTextAlign V) { FTextAlign = V; }
    int32_t TextAngle() const { return FTextAngle; }
    void SetTextAngle(int32_t V) { FTextAngle = V; }
    TFont* TextFont() const { return FTextFont; }
    TTextStyle TextStyle() const { return FTextStyle; }
    void SetTextStyle(TTextStyle V) { FTextStyle = V; }
    bool TextWordWrap() const { return FTextWordWrap; }
    void SetTextWordWrap(bool V) { FTextWordWrap = V; }
    TColor TextHiliteColor() const { return FTextHiliteColor; }
    void SetTextHiliteColor(TColor V) { FTextHiliteColor = V; }

    // ---- Published: floater ----
    bool EnableFloater() const { return FEnableFloater; }
    void SetEnableFloater(bool Value);
    bool RefBitmap() const { return FRefBitmap; }
    void SetRefBitmap(bool V) { FRefBitmap = V; }

    // ---- Published: files, data and dropping ----
    // Loading from an internet address (PixMainDataPath.cpp): writing an http or https address
    // starts its download (any running one is aborted first); the picture builds up as the data
    // arrives. OnReadyStateChanged tells the start and the end, OnBitmapDataPathClosed the end,
    // with LastError its result. Other addresses, and the empty one, report code 0.
    const std::string& BitmapDataPath() const { return FBitmapDataPath; }
    void SetBitmapDataPath(const std::string& Value);
    // Why the last address's download failed, in words: the download's own reason (an address
    // that cannot be loaded, no network module, a time limit, the server's answer, a lost
    // connection), else the text of LastError (a picture that could not be read, a cancel).
    std::string DownloadErrorText() const;
    // Ends a running download as cancelled (LastError PIX_ERROR_USER_ABORT, the control left
    // empty, the end's events fired); nothing without one.
    void CancelDownload();
    // The most bytes a download may bring; a larger one ends with code -3.
    uint64_t DownloadSizeLimit() const { return FDownloadSizeLimit; }
    void SetDownloadSizeLimit(uint64_t Value) { FDownloadSizeLimit = Value; }
    // The database link (PixMainDB.cpp): the blob field whose picture the control shows.
    std::string DataField();
    void SetDataField(const std::string& Value);
    TPixDataSource* DataSource();
    void SetDataSource(TPixDataSource* Value);
    int32_t DataLoadBits() const { return FDataLoadBits; }
    void SetDataLoadBits(int32_t V) { FDataLoadBits = V; }
    int32_t DataSaveBits() const { return FDataSaveBits; }
    void SetDataSaveBits(int32_t V) { FDataSaveBits = V; }
    int32_t DataSaveFormat() const { return FDataSaveFormat; }
    void SetDataSaveFormat(int32_t V) { FDataSaveFormat = V; }
    int32_t DataSaveQuality() const { return FDataSaveQuality; }
    void SetDataSaveQuality(int32_t V) { FDataSaveQuality = V; }
    bool ReadOnly();
    void SetReadOnly(bool Value);
    bool DropAutoLoad() const { return FDropAutoLoad; }
    void SetDropAutoLoad(bool V) { FDropAutoLoad = V; }
    bool DropFilesAllowed() const { return FDropFilesAllowed; }
    void SetDropFilesAllowed(bool Value);
    // Drag and drop of the picture between controls (PixMainDragDrop.cpp): on, a left-button
    // press drags a copy of the page, and a picture dropped from another control becomes the page.
    bool EnableOLEDragMethod() const { return FEnableOLEDragMethod; }
    void SetEnableOLEDragMethod(bool Value);

    // ---- Published: progress ----
    bool EnableProgressEvent() const { return FEnableProgressEvent; }
    void SetEnableProgressEvent(bool Value);

    // ---- Published: PDF and rasterizing ----
    int32_t PDFXResolution() const { return FPDFOptions.XResolution; }
    void SetPDFXResolution(int32_t Value);
    int32_t PDFYResolution() const { return FPDFOptions.YResolution; }
    void SetPDFYResolution(int32_t Value);
    int32_t PDFDisplayDepth() const { return FPDFOptions.DisplayDepth; }
    void SetPDFDisplayDepth(int32_t Value);
    int32_t PDFTextAlpha() const { return FPDFOptions.TextAlpha; }
    void SetPDFTextAlpha(int32_t Value);
    int32_t PDFGraphicsAlpha() const { return FPDFOptions.GraphicsAlpha; }
    void SetPDFGraphicsAlpha(int32_t Value);
    bool PDFUseLibFonts() const { return FPDFOptions.UseLibFonts != 0; }
    void SetPDFUseLibFonts(bool Value) { FPDFOptions.UseLibFonts = Value ? -1 : 0; }
    int32_t RasterizeViewportWidth() const { return FRasterizeViewportWidth; }
    void SetRasterizeViewportWidth(int32_t Value);
    int32_t RasterizeViewportHeight() const { return FRasterizeViewportHeight; }
    void SetRasterizeViewportHeight(int32_t Value);
    int32_t RasterizeViewMode() const { return FRasterizeViewMode; }
    void SetRasterizeViewMode(int32_t Value);

    TReadyState ReadyState() const { return FReadyState; }

    // ---- Floater, mouse tools and input messages (PixMainFloater*.cpp, PixMainMouse.cpp,
    // PixMainInput.cpp) ----
    // The public floater: a bitmap with a region shown over the picture at FloaterDstRect
    // (display coordinates). Reading Floater with AutoFloater on copies the region's bounds.
    TBitmapHandleRecord* Floater();
    void SetFloater(const TBitmapHandleRecord* Source);
    bool FloaterVisible() const { return FFloaterVisible; }
    void SetFloaterVisible(bool Value);
    int32_t SetFloaterDstRect(int32_t Left, int32_t Top, int32_t Width, int32_t Height);
    int32_t SetFloaterDstClipRect(int32_t Left, int32_t Top, int32_t Width, int32_t Height);
    int32_t FloaterDstLeft() const { return FFloaterDstRect.Left; }
    int32_t FloaterDstTop() const { return FFloaterDstRect.Top; }
    int32_t FloaterDstWidth() const { return FFloaterDstRect.Width; }
    int32_t FloaterDstHeight() const { return FFloaterDstRect.Height; }
    const TPixRect& FloaterDstClipRect() const { return FFloaterDstClipRect; }
    // Puts the picture under the floater back on the window (1; 0 without one).
    int32_t EraseFloater();
    // The client point lies on the shown public floater's region.
    bool IsPtInFloater(int32_t X, int32_t Y);
    // Moves the shown floater: by the mouse's step (drag floater) or to FloaterDstRect.
    void MoveFloater(int32_t X, int32_t Y);
    // The drag floater: lifting the region's pixels off the page and dropping them at the
    // dragged place; the transforms cut them out and paste the result centred on the old place.
    void LiftFloater();
    void DropFloater();
    int32_t CutFloaterForTransform();
    int32_t PasteTransformedFloater();
    // RgnXForm := the page as seen in display coordinates (the client's less the frame band),
    // for shapes drawn with the mouse; the caller sets the perspective to 1.
    void RgnXFormFromClient();
    // The shape the mouse draws a new region with: 0 none, 1 rectangle, 2 rounded rectangle,
    // 3 ellipse, 4 freehand.
    uint8_t RgnTool() const { return FRgnTool; }
    void SetRgnTool(uint8_t Value) { FRgnTool = Value; }

    // ---- Drawing, clipboard and screen capture (PixMainDraw.cpp, PixMainClipboard.cpp) ----
    // Drawing goes to the screen, or with DrawPersistence into the page under the given client
    // coordinates.
    int32_t DrawEllipse(int32_t Left, int32_t Top, int32_t Width, int32_t Height);
    int32_t DrawLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    int32_t DrawRectangle(int32_t Left, int32_t Top, int32_t Width, int32_t Height);
    // Shape is an engine shape code; Bitmap (or null) is the background picture.
    int32_t DrawShape(int32_t Shape, TBitmapHandleRecord* Bitmap);
    // Bitmap (or null) fills the letters.
    int32_t DrawText(const std::string& Text, TBitmapHandleRecord* Bitmap);
    // The extents of Text as DrawText turns it, shadows included (0 when nothing can be measured).
    int32_t DrawTextWidth(const std::string& Text);
    int32_t DrawTextHeight(const std::string& Text);
    void SetPaintPass(uint32_t Value);
    void SetTextFont(TFont* Value);
    // The page onto the clipboard (image/png and the platform's bitmap).
    int32_t Copy(uint32_t Flags);
    // Flags 9: 1 when the clipboard holds a picture, else 0, nothing else done. Otherwise the
    // clipboard's picture becomes the control's only page; without one the control is untouched.
    int32_t Paste(uint32_t Flags);
    // DC (or the screen when 0): the rectangle becomes the control's picture.
    int32_t Capture(HDC DC, int32_t Left, int32_t Top, int32_t Width, int32_t Height);
    // The page's pixel data in bytes (0 and -2 without a picture).
    int32_t BitmapSize();

    // ---- Events ----
    TAnimationEvent OnAnimate;
    TNotifyEvent OnBeforeScroll;
    TNotifyEvent OnBitmapDataPathClosed;
    TNotifyEvent OnChange;
    TDropFileEvent OnDropFile;
    TNotifyEvent OnFilePage;
    TLoadInfoEvent OnLoadInfo;
    TNotifyEvent OnMagGlassCursor;
    TNotifyEvent OnPaint;
    TPaintNotificationEvent OnPaintNotify;
    TPanWinEvent OnPanWin;
    TReadyStateEvent OnReadyStateChanged;
    TNotifyEvent OnRgnChange;
    TNotifyEvent OnRubberBand;
    TNotifyEvent OnScroll;
    TStatusEvent OnStatus;
    TZoomInDoneEvent OnZoomInDone;
    TOLEStartDragEvent OnOLEStartDrag;
    TOLEDragOverEvent OnOLEDragOver;
    TOLECompleteDragEvent OnOLECompleteDrag;

protected:
    // ---- Virtual operations ----
    // Called after an operation with its change kind; does nothing here.
    virtual void NotifyChange(int Kind);
    virtual void BitmapChanged();
    void Paint() override;
    void CreateParams(TCreateParams& Params) override;
    void Resize() override;
    void Dispatch(TMessage& Message) override;

    // ---- Hooks of the features built on this core ----
    // Pan window and magnifying glass: closing and refreshing them after a change.
    virtual void ClosePanWindow();
    virtual int32_t UpdatePanWindow();
    virtual void UpdateMagGlass();
    virtual void RestartMagGlass();
    // Floater: freeing its working bitmaps, rebuilding its screen objects, drawing it.
    void FreeFloaterBitmaps();
    int32_t BuildFloaterObjects();
    // The public floater's screen pictures, rendered now when they are due; false without them.
    bool FloaterPicturesReady();
    int32_t PaintFloater(HDC DC);
    // Regions: after a change (bounds, floater background, page list, repaint, OnRgnChange), the
    // cached bounds, the frame or fill drawn after the picture (ClipBox limits it), and the
    // frame timer's messages (its ticks, and the window's end that takes it away; true when the
    // message needs nothing more).
    void RgnChanged(bool FreeIfEmpty);
    int32_t UpdateRgnBounds(bool FreeIfEmpty);
    void PaintRgnFrame(HDC DC, const TRect& ClipBox);
    void RgnTimerTick();
    bool RgnTimerMessage(TMessage& Message);
    // Frame band around the display area (drawn when FrameWidth > 0).
    virtual int32_t DrawFrame(HDC DC, const TRect& Rect);
    // Repair of the windows overlapping a transparent control.
    // Flags: 8 the parent, 2 the siblings below, 4 the own children, 1 the siblings above; Rect
    // in client coordinates (none: the whole client area).
    virtual int32_t RedrawOverlapping(int Flags, const TRect* Rect, HDC DC);
    // A transparent window at or above this control (or a transparent image control among its
    // children) meets Rect (client coordinates).
    virtual bool OverlapsTransparentAbove(const TRect& Rect);
    virtual bool OverlapsTransparentChild(const TRect& Rect);
    // Database link: the linked field's record was modified by a change of the picture.
    virtual void MarkFieldModified();
    // The record changed: the picture comes from the linked field.
    virtual void DataChange();
    // The record is posted: the picture goes into the linked field.
    void StoreField();
    int32_t LoadFieldPicture(const uint8_t* Data, size_t Size, const LOADFILEOPTION& Options);
    // While a load runs: the control is the current one and answers the engine's load-information
    // callback; Restore (or the end of the scope) puts back what was there.
    class TLoadInfoScope {
    public:
        explicit TLoadInfoScope(TPixImage* Control);
        ~TLoadInfoScope() { Restore(); }
        TLoadInfoScope(const TLoadInfoScope&) = delete;
        TLoadInfoScope& operator=(const TLoadInfoScope&) = delete;
        void Restore();

    private:
        TPixImage* FPrevious;
        FILEINFOCALLBACK FOldCallback = nullptr;
        void* FOldData = nullptr;
        bool FActive = true;
    };
    // Animation (PixMainAnimate.cpp): while a playback plays, the page record is the animation
    // canvas and the page list holds the frames. Stopping frees the playback and the canvas (the
    // record is left empty).
    virtual void StopAnimation();
    // One step of the player, run by the animation timer (and while an animated file loads):
    // the next frame is composed and painted, and the timer is set for the frame's delay.
    virtual void AnimationStep();
    bool AnimationPlaying() const { return FAnimationPlaying; }
    Pix_HANDLE Playback() const { return FPlayback; }
    TTimer* AnimationTimer() const { return FAnimationTimer; }
    // The empty canvas of the PageDefaults size, depth, palette and background.
    int32_t CreateAnimationCanvas();
    // After the load of an animated file: the frames become the page list and playing begins.
    int32_t StartLoadedPlayback();

    // ---- Paint effects and transitions (PixMainEffects.cpp) ----
    // A paint whose effect or transition takes time leaves it running on the effect timer; a new
    // paint, a new picture or a change of the picture stops it.
    struct TEffectRun;
    void StopEffect();
    // Paints the picture of a running effect whole where the effect was drawing it (a paint
    // that stops the effect may cover only part of that area).
    void CompleteEffect();
    // One tick of the effect timer: the running pass advances one step.
    void EffectTimerStep();
    // Runs the passes of the effect until one needs time or all are done (then true).
    bool RunEffect(HDC DC);
    void StartEffectPhase(HDC DC, size_t Phase);
    void ScheduleEffectStep();

    // ---- Loading from an internet address (PixMainDataPath.cpp, PixBindStatus.cpp) ----
    friend class TBindStatusCallBack;
    // The end of a download: the feed load stopped, taking over what arrived (with Discard the
    // data is dropped and the control left empty), LastError := Code unless it is 1, ready state
    // complete, the callback forgotten, OnReadyStateChanged and OnBitmapDataPathClosed fired.
    void EndDownload(int32_t Code, bool Discard);
    std::shared_ptr<TBindStatusCallBack> FBindCallback;
    uint64_t FDownloadSizeLimit = TNetDownload::DefaultLimit;
    // The download's reason for its failure; empty while it runs, when it ended well or failed
    // for the picture's sake.
    std::string FDownloadError;

    // ---- Drag and drop (PixMainDragDrop.cpp) ----
    friend class TPixDropTarget<TPixImage>;
    // A drag of a copy of the page, run to its end.
    void StartOLEDrag();
    // Whether a drag over the control is answered with copy, and the drop of data from another
    // control (false: not this control's kind of data, refused).
    bool OLEAcceptsDrops() const;
    bool OLETakeDrop(const TDragData& Data);
    // The drop target registered for the window while EnableOLEDragMethod is on.
    std::unique_ptr<TPixDropSite> FDropSite;
    bool FOLEDragRunning = false;

    // ---- Drawing (PixMainDraw.cpp) ----
    // The drawing surface from BeginDraw to EndDraw, ended by its destructor.
    class TDrawSurface;
    // Runs Draw on the surface as Operation reports it.
    int32_t RunDrawing(const char* Operation, bool TextMode, const std::function<int32_t(TCanvas& Canvas)>& Draw);
    // 12- and 16-bit grey pages take no persistent drawing.
    bool RefusesPersistentDrawing();
    // The extent of Text in the text font (false when nothing can be measured).
    bool MeasureText(const std::string& Text, TSize& Size);

    // ---- Shared steps ----
    void ProcessingGuard();
    void RunPendingWork();
    void ResetRecord(TBitmapHandleRecord& Record);
    // Assigns Source (or nothing) to the current page.
    int32_t AssignPage(const TBitmapHandleRecord* Source, bool TakeHandle);
    // PageDefaults from page 0 of the page list: size, depth, background and, up to 8 bits per
    // pixel, all its palette entries.
    void ReadAnimationFrameInfo();
    // Frees the block handed out by OCXBitmap (and the page copy in it).
    void FreeOCXBitmap();
    void ReloadCurrentPage();
    // Empties the control before a load.
    void ResetToEmpty();
    // The end of every load: a failed one leaves no page; tells that a picture was loaded.
    int32_t EndLoad(int32_t Code);
    void DestroyPageList();
    void EraseClientArea();
    void RepaintIfAuto();
    void RelayoutIfAuto();
    bool Designing() const { return HasState(csDesigning); }
    void InstallStatusCallback();
    void RemoveStatusCallback();
    void SetScrollBarRange(int Bar, bool Redraw, int32_t Maximum, int32_t Minimum);
    void ScrollChildren(int32_t DX, int32_t DY);
    int32_t RectToBitmap(TRect& R) const;
    void ComputeDisplaySize();
    void UpdateDstClipAfterLayout();
    void UpdateFrameWidth();

    // State flags.
    bool FConstructing = false, FDestroying = false, FLoading = false, FProcessing = false, FInLayout = false;
    bool FPaletteDirty = false, FLayoutDirty = false;
    bool FProgressActive = false, FLoadActive = false, FAnimationPlaying = false, FPainting = false;
    bool FIsAnimatedFile = false, FAnimationLoop = false, FScrolling = false;

    // Pages.
    HBITMAPLIST FPageList = 0;
    uint32_t FPageCount = 0;
    int32_t FPageIndex = 0;
    TBitmapHandleRecord FBitmap;
    bool FImageAllocated = false;
    struct TPageDefaults {
        int32_t Width = 0, Height = 0, BitsPerPixel = 0;
        Pix_COLORREF Background = 0;
        bool HasPalette = false;
        std::array<TRGBQuad, 256> Palette{};
    } FPageDefaults;

    // Errors.
    int32_t FLastError = PIX_SUCCESS;
    bool FEnableMethodErrors = true;
    bool FSavedMethodErrors = true;

    // Processing.
    TBitmapHandleRecord FBackupBitmap;
    TBitmapHandleRecord* FOperationTarget = nullptr;
    int32_t FCommandCode = PIX_FAILURE;  // the running command's library result, for EndProcessing
    TPixImage* FPreviousCurrentControl = nullptr;
    STATUSCALLBACK FPreviousStatusCallback = nullptr;
    void* FPreviousStatusUserData = nullptr;
    int32_t FRowCounter = 0;
    uint32_t FOCXBitmapHandle = 0;
    HDC FBitmapDC = 0;
    static TPixImage* SCurrentImageControl;
    static bool SAbortRequested;
    static bool SOperationAborted;

    // Geometry.
    TPixRect FSrc, FSrcClip, FDst, FDstClip;
    TRect FDisplayRect;
    int32_t FHScrollPos = 0, FVScrollPos = 0, FHScrollMax = 0, FVScrollMax = 0;
    int32_t FHScrollShift = 0, FVScrollShift = 0;
    int32_t FScrollPage[2] = {-1, -1};
    double FScaleX = 1.0, FScaleY = 1.0;
    int32_t FViewWidth = 0, FViewHeight = 0, FFrameWidth = 0;
    uint32_t FDstClipSetMask = 0;
    int32_t FVScrollBarSize = 0, FHScrollBarSize = 0;
    struct TBitmapInfoCache {
        int32_t BitsPerPixel = 0, BytesPerLine = 0, Order = 0, ViewWidth = 0, ViewHeight = 0;
        int32_t XResolution = 0, YResolution = 0, ViewPerspective = TOP_LEFT;
        bool Transparency = false;
    } FInfo;
    // The rectangles and DC of the last Render.
    TRect FLastRenderSrc, FLastRenderSrcClip, FLastRenderDst;
    HDC FLastPaintDC = 0, FLastRenderDC = 0;

    // File information and per-format settings.
    FILEINFO FFileInfo;
    int32_t FFileInfoPage = 0;
    bool FPCDResolutions[6] = {};
    std::string FFileName;
    PDFOPTIONS FPDFOptions;
    RTFOPTIONS FRTFOptions;
    PLTOPTIONS FPLTOptions;
    PTKOPTIONS FPTKOptions;
    JBIG2OPTIONS FJBIG2Options;
    DJVOPTIONS FDJVOptions;
    J2KOPTIONS FJ2KOptions;
    PDFSAVEOPTIONS FPDFSaveOptions;
    uint32_t FAutoCADScheme = 0;
    LOADFILEOPTION FLoadOptions;
    struct TSavedFormatSettings;
    struct TLoadCallbackData {
        TPixImage* Control = nullptr;
        uint32_t PageLimit = 0;
        uint32_t PagesDone = 0;
        bool PageLimitStop = false;  // the load was ended by the page limit, not by an abort
    } FLoadCallbackData;
    Pix_HANDLE FFeedLoadHandle = 0;
    // What the feed load read of the data fed; the file information once its picture is taken.
    FILEINFO FFeedInfo;
    std::unique_ptr<TPixLoadBehind> FBehind;
    uint32_t FBehindLoads = 0;  // counts the decodes behind; a finished one that is not the last is ignored
    // The DCT scale (2, 4 or 8) a load of Info opens at first, or 1 to load it whole at once.
    int32_t BehindScale(const FILEINFO& Info, int32_t BitsPerPixel, int32_t Page, int32_t PageCount);
    // Loads the page reduced by Scale and puts the whole page, decoded behind, into the page list;
    // false (nothing loaded) when the reduced decode fails.
    bool LoadBehind(const std::string& FileName, int32_t Scale);
    void BehindDone(int32_t Code);
    void SwapFormatSettingsIn(int32_t Page, TSavedFormatSettings& Saved);
    void SwapFormatSettingsOut(const TSavedFormatSettings& Saved);
    void BuildSaveOptions(SAVEFILEOPTION& Options, int32_t PageMode, int32_t BitsPerPixel, bool ListMode);
    int32_t ProgressSave(const std::string& FileName, int32_t Format, int32_t BitsPerPixel, int32_t Quality,
                         const SAVEFILEOPTION& Options);
    void PaintLoadedRows(TBitmapHandleRecord* Bitmap, uint8_t* Buffer, int32_t Row, int32_t Rows);
    void FireStatus(int Percent);
    int32_t TakeFirstRows(TBitmapHandleRecord* Bitmap);
    static int32_t StatusCallback(int32_t Percent, void* UserData);
    static int32_t LoadCallback(FILEINFO* Info, TBitmapHandleRecord* Bitmap, uint8_t* Buffer, uint32_t Flags,
                                int32_t Row, int32_t Rows, void* UserData);
    // The load callback's rows of an animated file that loads into a playback.
    int32_t PlaybackLoadRows(TBitmapHandleRecord* Bitmap, bool FirstOfPage, bool LastOfPage, int32_t Row, int32_t Rows,
                             TLoadCallbackData& D);
    static int32_t FeedCallback(FILEINFO* Info, TBitmapHandleRecord* Bitmap, uint8_t* Buffer, uint32_t Flags,
                                int32_t Row, int32_t Rows, void* UserData);
    static int32_t LoadInfoCallback(int32_t FileHandle, FILEINFO* Info, void* UserData);
    static int32_t SaveRowCallback(TBitmapHandleRecord* Bitmap, uint8_t* Buffer, int32_t Row, int32_t Rows,
                                   void* UserData);
    static int32_t ColorResRowCallback(const TBitmapHandleRecord* Bitmap, uint8_t* Buffer, int32_t Rows,
                                       void* UserData);
    // Applies the abort rule: true (and OperationAborted set) when an abort was requested.
    static bool TakeAbortRequest();

    // Working bitmaps.
    std::vector<TPoint> FPolygon;
    TBitmapHandleRecord FFloaterBackground;
    bool FHasFloaterBackground = false;
    RGNXFORM FRgnXForm;
    uint8_t FRgnFrameType = 0;
    TColor FRgnFrameColor = 0;
    uint32_t FMarchPhase = 0;
    uintptr_t FRgnTimer = 0;
    int32_t FRgnLeft = 0, FRgnTop = 0, FRgnWidth = 0, FRgnHeight = 0;
    std::array<TRGBQuad, 256> FUserPalette{};
    bool FUseLUT = false;

    // Published values.
    bool FAutoAnimate = false;
    int32_t FAutoAnimationLoop = 0;
    bool FAutoFloater = true, FAutoRepaint = true, FAutoScroll = true, FAutoSetRects = true;
    bool FCenterImage = false;
    TColor FBackColor = clBtnFace;
    bool FBackErase = false;
    TPixRect FBackgroundImage;
    bool FTransparent = false;
    TColor FTransparentColor = clBlack;
    bool FUseTransparentColor = false;
    TBorderStyle FBorderStyle = bsNone;
    TBitonalScaling FBitonalScaling = btsNormal;
    int32_t FPaintContrast = 0;
    TPaintDither FPaintDither = pdOrdered;
    int32_t FPaintEffect = 1000;
    uint32_t FPaintGamma = 100;
    int32_t FPaintIntensity = 0;
    uint32_t FPaintMaxPasses = 1;
    uint32_t FPaintNotificationDelay = 0;
    TPaletteType FPaintPalette = ppAuto;
    bool FPaintRgnOnly = false;
    TPaintScaling FPaintScaling = psNormal;
    TPaintSizeMode FPaintSizeMode = smNormal;
    bool FPaintSizeUseDPI = false;
    bool FPaintWhileLoad = false;
    uint32_t FPaintPass = 1;
    uint32_t FEffectDelay = 0, FEffectSpeed = 0, FEffectCycles = 0, FEffectGrain = 5;
    int32_t FTransitionEffect = 1000;
    TTransitionStyle FTransitionStyle = etsNone;
    TColor FGradientStartColor = clBlue, FGradientEndColor = clBlack;
    uint32_t FGradientSteps = 16, FGradientStyle = 1000;
    TPatternStyle FPatternStyle = epsSolid;
    TColor FPatternBackColor = clBlack, FPatternForeColor = clBlack;
    TColor FWandColor = clBlack;
    uint32_t FWandSize = 0;
    uint32_t FFrameThickness = 0, FFrameInnerThickness = 0, FFrameOuterThickness = 0;
    TColor FFrameColor = clBlack;
    TFrameInnerStyle FFrameInnerStyle = fisInset;
    TFrameOuterStyle FFrameOuterStyle = fosInset;
    TColor FFrameInnerHiliteColor = clWhite, FFrameOuterHiliteColor = clWhite;
    TColor FFrameInnerShadowColor = clGray, FFrameOuterShadowColor = clBlack;
    int32_t FHScrollStep = 10, FVScrollStep = 10;
    bool FEnableKeyboard = true, FEnableScroll = true, FEnableZoomInRect = true;
    TPaletteType FMagGlassPaintPalette = ppAuto;
    TBitonalScaling FMagGlassBitonalScaling = btsNormal;
    TPaintDither FMagGlassPaintDither = pdOrdered;
    TPaintScaling FMagGlassPaintScaling = psResample;
    TCursor FMagGlassPointer = crDefault;
    int32_t FPanWinX = 0, FPanWinY = 0, FPanWinWidth = 150, FPanWinHeight = 150;
    std::string FPanWinTitle = "Pan Window";
    TColor FPanWinRectColor = clRed;
    bool FPanWinSysMenu = true;
    TIcon* FPanWinIcon = nullptr;
    TCursor FPanWinPointer = crDefault;
    TPaletteType FPanWinPaintPalette = ppAuto;
    TBitonalScaling FPanWinBitonalScaling = btsNormal;
    TPaintDither FPanWinPaintDither = pdOrdered;
    TPaintScaling FPanWinPaintScaling = psNormal;
    TPenMode FDrawMode = pmCopy;
    TColor FDrawPenColor = clBlack;
    TPenStyle FDrawPenStyle = psSolid;
    int32_t FDrawPenWidth = 1;
    TColor FDrawFillColor = clBlack;
    TBrushStyle FDrawFillStyle = bsClear;
    bool FDrawPersistence = false;
    TPixRect FShape;
    TShapeBackStyle FShapeBackgroundStyle = sbsTransparent;
    TColor FShapeBorderColor = clBlack;
    TShapeBorderStyle FShapeBorderStyle = sbrTransparent;
    int32_t FShapeBorderThickness = 0;
    TColor FShapeInnerBandHiliteColor = clWhite, FShapeOuterBandHiliteColor = clWhite;
    TColor FShapeInnerBandShadowColor = clGray, FShapeOuterBandShadowColor = clGray;
    TShapeInnerBandStyle FShapeInnerBandStyle = sibNone;
    TShapeOuterBandStyle FShapeOuterBandStyle = sobNone;
    int32_t FShapeInnerBandThickness = 0, FShapeOuterBandThickness = 0;
    TColor FShadowColor = clBlack;
    int32_t FShadowXDepth = 0, FShadowYDepth = 0;
    TPixRect FTextRect;
    TTextAlign FTextAlign = etaLeftTop;
    int32_t FTextAngle = 0;
    TFont* FTextFont = nullptr;
    TTextStyle FTextStyle = etsNormal;
    bool FTextWordWrap = false;
    TColor FTextHiliteColor = clWhite;
    bool FEnableFloater = false, FRefBitmap = false;
    std::string FBitmapDataPath;
    TPixFieldDataLink FDataLink;
    int32_t FDataLoadBits = 24, FDataSaveBits = 24, FDataSaveFormat = 5, FDataSaveQuality = -1;
    bool FDropAutoLoad = true, FDropFilesAllowed = false, FEnableOLEDragMethod = false;
    bool FEnableProgressEvent = false;
    int32_t FRasterizeViewportWidth = 640, FRasterizeViewportHeight = 480, FRasterizeViewMode = 1;
    TReadyState FReadyState = rsComplete;
    UINT FFileNameClipboardFormat = 0;
    TTimer* FAnimationTimer = nullptr;
    Pix_HANDLE FPlayback = 0;
    bool FAnimationEnable = false;
    // Steps run at once, one after another, for frames whose delay was already over.
    int32_t FImmediateSteps = 0;
    TTimer* FEffectTimer = nullptr;
    std::unique_ptr<TEffectRun> FEffectRun;
    TCanvas* FSecondCanvas = nullptr;
    TPixScrollInfo* FHScrollInfo = nullptr;
    TPixScrollInfo* FVScrollInfo = nullptr;

    // ---- Scrolling, magnifying glass and pan window (PixMainScroll.cpp, PixMagGlass.cpp,
    // PixPanWindow.cpp) ----
public:
    // WM_HSCROLL / WM_VSCROLL: Bar SB_HORZ or SB_VERT, Code the SB_ request, ThumbPos the
    // thumb's position on the bar (scaled down by the bar's shift for large pictures).
    void ScrollMessage(int Bar, int Code, int32_t ThumbPos);
    int32_t HScrollShift() const { return FHScrollShift; }
    int32_t VScrollShift() const { return FVScrollShift; }
    bool FitsHorizontally() const;
    bool FitsVertically() const;
    static bool ClientToScreenRect(HWND Wnd, TRect& Rect);
    static bool ScreenToClientRect(HWND Wnd, TRect& Rect);
    static bool IsWindowTransparent(HWND Wnd);
    virtual int32_t StartMagGlass(int32_t Width, int32_t Height, int32_t Zoom, TColor PenColor, TColor BackColor,
                                  bool Ellipse, int32_t BorderSize, bool Border3D, int32_t Crosshair, bool IgnoreRgn,
                                  bool Center);
    virtual int32_t StopMagGlass();
    bool MagGlassRunning() const { return FMagGlassRunning; }
    // The mouse code reports the pointer at client point (X, Y), or leaving the control; a
    // running glass follows it.
    void MagGlassMouseMove(int32_t X, int32_t Y);
    void MagGlassMouseLeave();
    bool PanWinEnable() const { return FPanWinShown; }
    int32_t SetPanWinEnable(bool Value);
    HWND PanWindow() const { return FPanWindow; }

protected:
    struct TMagGlassArgs {
        int32_t Width = 0, Height = 0, Zoom = 0;
        TColor PenColor = 0, BackColor = 0;
        bool Ellipse = false;
        int32_t BorderSize = 0;
        bool Border3D = false;
        int32_t Crosshair = 0;
        bool IgnoreRgn = false, Center = false;
    };
    // Steps 4 to 6 of a start: the stored arguments and the current options go to the engine.
    int32_t LaunchMagGlass();
    // A running glass follows the control onto a window made again.
    void RelaunchMagGlassOnNewWindow();
    // Stops the glass and destroys the pan window without a word (the control goes away).
    void FreeViewingAids();
    // The pan flags' bits of the four paint options (0x10000000 and the rest stay).
    static constexpr uint32_t PanOptionBits = 0x7D1;
    void SetPanOption(const char* Property);
    void ReportPanUpdate(const char* Property);
    int32_t PanWinGeometry(int32_t& Stored, int Part);
    void SetPanWinGeometry(const char* Property, int32_t& Stored, int32_t Value);
    static int32_t PanWinNotify(HWND PanWin, int32_t Kind, const TRect* Rect, void* UserData);
    bool FMagGlassRunning = false;
    TMagGlassArgs FMagGlassArgs;
    HWND FPanWindow = 0;
    bool FPanWinShown = false;
    uint32_t FPanFlags = 1;
    HCURSOR FPanCursor = 0;

protected:
    // ---- Floater, mouse tools and input messages: working parts ----
    // OnKeyDown and OnKeyUp fire from the key messages (InputMessage), not from the framework's
    // key events.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The messages of the keyboard, the wheel, dropped files, the imaging dialogs' bitmap change
    // and the window's life; true when the message needs nothing more.
    bool InputMessage(TMessage& Message);
    // A new window takes dropped files when DropFilesAllowed is on, and pictures dropped on it
    // when EnableOLEDragMethod is on.
    void CreateWnd() override;
    void TrackRgnToolOutline(int32_t X, int32_t Y);
    void DrawRgnToolOutline();
    // The client area less FrameWidth met with DisplayRect (on the client area): where the mouse
    // tools work.
    TRect MouseToolArea() const;
    // A transform of the page, or of the region's pixels alone when the drag floater is on.
    // Op (the engine's transform of a record onto a fill colour) runs on the page, or on the
    // floater's pixels and its shape; Done(code) runs inside the processing protocol after it.
    using TTransformOp = std::function<int32_t(TBitmapHandleRecord* Target, Pix_COLORREF Fill)>;
    int32_t RunTransform(const TTransformOp& Op, Pix_COLORREF Fill, const std::function<void(int32_t Code)>& Done = {});
    // ProcessCommand of a filter or colour change: Call runs through RunPageWork.
    int32_t ProcessFilter(const std::string& Operation, const TPageCall& Call);
    // The floater's screen pictures and outlines deleted.
    void ReleaseFloaterPictures();
    // Every floater bitmap and screen object freed (the control's end).
    void DestroyFloaters();
    // A copy of the page's rectangle R (stored coordinates), seen the way the page is.
    int32_t CopyPageRect(TBitmapHandleRecord& Dest, const TRect& R);
    // Source combined into the page at At (stored coordinates), inside the page's region.
    int32_t CombineIntoPage(const TBitmapHandleRecord& Source, TRect At);
    void FreeWorkBitmap(TBitmapHandleRecord& Record, bool& Valid);
    // The page as displayed under the client rectangle Screen.
    HBITMAP RenderPageAt(const TPixRect& Screen);
    // Where the floater may be drawn on the window.
    TRect FloaterClip() const;
    void PaintFloaterNow();
    void FireKeyEvent(const TKeyEvent& Event, const TMessage& Message);
    void BitmapChangedMessage();

    // Screen objects shared by both floaters (client coordinates).
    TPixRect FFloaterScreen;
    HBITMAP FFloaterPicture = 0, FFloaterBackPicture = 0;
    // The public floater's pictures are to be rendered at their next use.
    bool FFloaterPicturesDue = false;
    HRGN FFloaterScreenRgn = 0, FFloaterBitmapRgn = 0;
    // Drag floater: the lifted rectangle (stored coordinates), its pixels, the drag.
    TPixRect FLifted;
    TBitmapHandleRecord FFloaterPixels;
    bool FHasFloaterPixels = false, FDragging = false;
    TPoint FAnchor, FEndPoint;
    int32_t FDragX = 0, FDragY = 0;
    // Public floater.
    TBitmapHandleRecord FFloaterBitmap, FAutoFloaterCopy;
    TPixRect FFloaterDstRect, FFloaterDstClipRect;
    bool FFloaterVisible = false;
    // Mouse region tools.
    uint8_t FRgnTool = 0;
    bool FTracking = false;
    // The tool of the region being drawn, fixed at the press: a tool chosen during the drag
    // waits for the next press.
    uint8_t FTrackTool = 0;
    uint32_t FRgnCombine = 1;
    uint32_t FPolygonCount = 0;
};
