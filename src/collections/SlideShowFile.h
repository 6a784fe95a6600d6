// A slide show's *.Sls file: one header line of 32 comma-separated settings, then one path per
// line, pictures first and then the media that play behind them. The builder on the main window
// writes and reads it; the full-screen runner reads it. No forms here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The 32 settings of a show, in the order of the file's header. Colours are 0x00BBGGRR values.
struct SlideShowSettings {
    int32_t PaintPasses = 1;
    int32_t PaintEffect = 1000;
    int32_t PaintGrain = 10;
    int32_t PaintWandSize = 10;
    int32_t TransitionEffect = 1000;
    int32_t TransitionDelay = 5;
    int32_t TransitionGrain = 10;
    int32_t TransitionWandSize = 10;
    uint8_t TransitionStyle = 0;  // 0 none, 1 gradient, 2 pattern
    int32_t SecondsPerPicture = 2;
    uint8_t PatternStyle = 1;
    int32_t GradientStyle = 1000;
    int32_t GradientSteps = 256;
    int32_t AudioIndex = 0;  // number of picture lines + 1
    uint32_t PaintWandColor = 0x8000;
    uint32_t PaintTransparentColor = 0x8000;
    uint32_t TransitionWandColor = 0;
    uint32_t GradientStartColor = 255;
    uint32_t GradientEndColor = 0xFF0000;
    uint32_t PatternForeColor = 255;
    uint32_t PatternBackColor = 0xFF0000;
    uint32_t FrameColor = 255;
    uint32_t FrameInnerHiliteColor = 0xFFFFFF;
    uint32_t FrameOuterHiliteColor = 0xFF0000;
    uint32_t FrameInnerShadowColor = 0x808080;
    uint32_t FrameOuterShadowColor = 0;
    int32_t FrameInnerThickness = 2;
    int32_t FrameOuterThickness = 1;
    int32_t FrameThickness = 3;
    bool OmitFrame = false;
    bool PaintTransparency = false;
    bool MultipleEffects = false;

    // The builder's settings after its reset (a new show).
    static SlideShowSettings NewShow();
    // The runner's settings before it reads a file (the member defaults above).
    static SlideShowSettings RunnerDefaults() { return {}; }
};

// A show as read from or written to its file.
struct SlideShowFile {
    SlideShowSettings Settings;
    std::vector<std::string> Pictures;
    std::vector<std::string> Media;
};
