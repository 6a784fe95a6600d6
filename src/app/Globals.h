// TGlobals: the one object through which the main window, every dialog and the worker threads
// of the collection features share settings and hand values to each other. It has no
// behaviour: readers and writers use its fields directly. A new object starts with every
// colour and number 0, every flag false and every string empty; the main form's first showing
// sets the defaults.
#pragma once

#include "ui/GraphicsColors.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

class TGlobals {
public:
    TGlobals() = default;
    TGlobals(const TGlobals&) = delete;
    TGlobals& operator=(const TGlobals&) = delete;

    // The 25-colour scheme (Colors.Ini holds them in the options dialog's row order).
    TColor MainColor = 0;
    TColor MainTextColor = 0;
    TColor MainEndColor = 0;
    TColor ToolbarColor = 0;
    TColor ToolbarEndColor = 0;
    TColor ToolbarTextColor = 0;
    TColor EntryColor = 0;
    TColor EntryTextColor = 0;
    TColor DisplayColor = 0;
    TColor DisplayTextColor = 0;
    TColor ThumbColor = 0;
    TColor ThumbTextColor = 0;
    TColor ThumbSelColor = 0;
    TColor ThumbSelTextColor = 0;  // kept and edited, applied to no control
    TColor ListColor = 0;
    TColor ListTextColor = 0;
    TColor SelWindowColor = 0;     // the dialogs' form and panel colour, gradient start
    TColor SelWindowEndColor = 0;
    TColor SelWindowTextColor = 0;
    TColor TipsColor = 0;          // the three tips colours are kept and edited only
    TColor TipsEndColor = 0;
    TColor TipsTextColor = 0;
    TColor ButtonColor = 0;        // changed only through Colors.Ini
    TColor ButtonTextColor = 0;
    TColor PictureBackColor = 0;

    // Thumbnail item size in centimetres (0.5 to 5.0) and bits per pixel.
    double ThumbHeightCm = 0;
    double ThumbWidthCm = 0;
    int32_t ThumbBits = 0;
    bool GridLines = false;
    bool BoldText = false;
    // HTML and DOC documents shown as source text instead of in the browser.
    bool ShowSource = false;

    // Set by the main thread to ask a background search or distribution to stop; polled by
    // the thread.
    std::atomic<bool> CancelRequest = false;
    bool OpenAcquiredPage = false;
    // Page of the options dialog to show: "C" colours, "O" options.
    std::string SetConfPage;
    // File name pattern handed to the search thread.
    std::string FindPattern;
    std::atomic<bool> SearchRunning = false;

    // The add-text and add-shape dialogs' parameters. Text starts black with a grey shadow and a
    // white highlight, so that every style shows its letters apart from their shadow.
    TColor TextRectColor = 0;
    TColor TextShadowColor = 0x808080;
    TColor TextHiliteColor = 0xFFFFFF;
    bool TextRect = false;
    int32_t TextFontSize = 0;
    int32_t TextStyleIndex = 0;
    TColor TextColor = 0;
    int32_t ShapeCode = 0;
    int32_t ShapeWidth = 0;
    int32_t ShapeHeight = 0;
    int32_t ShapeIndex = 0;
    TColor ShapeColor = 0;
    TColor ShapeBorderColor = 0;
    TColor ShapeInnerBandColor = 0;
    TColor ShapeOuterBandColor = 0;
    std::string DrawText;

    // Hand-over flags of the slide show runner, the internet window and the mail window.
    bool RunSavedShow = false;
    bool RunOnFolder = false;
    bool URLWindowOpen = false;
    bool URLPictureLoading = false;
    // "S" send or "R" receive.
    std::string EMailMode;
    std::string FromAddress;
    // Default recipients: DefaultTo[0] is entry 1. Entries 1 to 3 are options; 4 to 10 stay
    // empty.
    std::array<std::string, 10> DefaultTo;
    // JPEG quality factor for undo files, scanned pages and conversions (0: high quality).
    int32_t JpegQuality = 0;
    std::string CurrentPicture;

    // The help viewer.
    std::string HelpPage;
    int32_t HelpLeft = 0;
    int32_t HelpTop = 0;
    int32_t HelpHeight = 0;
    int32_t HelpWidth = 0;
    bool HelpOpen = false;
};

// The program's single instance, made on first use and kept until the process ends.
TGlobals& Globals();
