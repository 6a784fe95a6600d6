// The picture-printing window's page as the print thread prints it. Everything it shows is copied
// from the window on the GUI thread and placed in the job's dots there (TPicturePage); the thread
// then paints the picture at its printed size (as the preview paints it: its part shown, its paint
// adjustments and scaling) and prints it as one image, the title centred an inch from the top and
// the description centred line by line, wrapped as the preview's label wraps, as text.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/win/Gdi.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFont;
class TPixImage;
class TPrintJob;

// A font of the page: a GDI font description at the job's resolution, and its colour.
struct TPrintedLook {
    LOGFONT Font{};
    COLORREF Color = 0;
};

// Look's name, style and colour at Size points on a printer of Dpi dots per inch.
TPrintedLook PrintedLook(const TFont* Look, int32_t Size, int Dpi);

struct TPicturePage {
    int Dpi = 0;
    // The preview's picture (a copy of its own, freed with the last owner), the part of it shown
    // (Src, stored coordinates; SrcClip), the display mode it is painted in, and its box in dots.
    std::shared_ptr<TBitmapHandleRecord> Bitmap;
    TRect Src, SrcClip;
    uint32_t DisplayMode = 0;
    TRect Box;
    std::string Title;
    TPrintedLook TitleLook;
    // The description's paragraphs (trailing blank ones dropped), the width its lines wrap to and
    // the top of its first line, in dots.
    std::vector<std::string> Paragraphs;
    int DescriptionWidth = 0, DescriptionTop = 0;
    TPrintedLook DescriptionLook;
};

// Image's picture as TPicturePage holds it (no picture: a null bitmap).
void CopyPicture(TPixImage* Image, TPicturePage& Page);

// Called on the print thread as the picture is about to be painted, with the job's stop flag.
using TPrintRendering = std::function<void(const std::atomic<bool>& Stop)>;

// Prints Page on Job (begun) and ends the job, calling Rendering when it is set. Stop is polled
// before and after painting and aborts the job. "" when the page was printed, otherwise why not.
std::string PrintPicturePage(const TPicturePage& Page, TPrintJob& Job, const std::atomic<bool>& Stop,
                             const TPrintRendering& Rendering = {});
