// Animation playback against giflib, on one animated GIF of 100 frames at 800 x 600 made at the
// start of the run (frames of every disposal, half of them with a transparent colour, about
// half of them covering only part of the screen). The two sides, timed in turns after a warm-up
// of each over 9 rounds (min / median / max printed, and the ratio of the medians):
//   - the engine: loading every frame of the file and composing each of them on the animation
//     canvas, as playback does (goal: at most 1.5 x giflib);
//   - giflib decoding every frame of the same file (DGifSlurp).
// The time of composing alone (the frames already loaded) is printed too.
#include "BenchSupport.h"
#include "platform/pix/PixFile.h"
#include "platform/pix/PixPlayback.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int Width = BenchSupport::Size(800, 80);
const int Height = BenchSupport::Size(600, 60);
const int Frames = BenchSupport::Size(100, 6);
const int Rounds = BenchSupport::Size(9, 1);

// A moving pattern with grain, so that LZW works as on a real animation.
void WriteAnimation(const std::string& File) {
    int Err = 0;
    GifFileType* Gif = EGifOpenFileName(File.c_str(), false, &Err);
    if (!Gif) std::exit(1);
    EGifSetGifVersion(Gif, true);
    GifColorType Map[256];
    for (int I = 0; I < 256; ++I)
        Map[I] = {static_cast<GifByteType>(I), static_cast<GifByteType>(I * 7), static_cast<GifByteType>(255 - I)};
    ColorMapObject* Global = GifMakeMapObject(256, Map);
    EGifPutScreenDesc(Gif, Width, Height, 8, 0, Global);
    GifFreeMapObject(Global);
    const GifByteType Loop[3] = {1, 0, 0};
    EGifPutExtensionLeader(Gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(Gif, 11, "NETSCAPE2.0");
    EGifPutExtensionBlock(Gif, 3, Loop);
    EGifPutExtensionTrailer(Gif);
    uint32_t Grain = 1;
    std::vector<GifPixelType> Line(static_cast<size_t>(Width));
    for (int K = 0; K < Frames; ++K) {
        const bool Part = K % 2 == 1;
        const int L = Part ? Width / 8 : 0, T = Part ? Height / 6 : 0;
        const int W = Part ? Width * 3 / 4 : Width, H = Part ? Height * 2 / 3 : Height;
        GraphicsControlBlock Gcb{K % 4, false, 4, K % 2 ? 0 : NO_TRANSPARENT_COLOR};
        GifByteType Ext[4];
        EGifGCBToExtension(&Gcb, Ext);
        EGifPutExtension(Gif, GRAPHICS_EXT_FUNC_CODE, 4, Ext);
        EGifPutImageDesc(Gif, L, T, W, H, false, nullptr);
        for (int Y = 0; Y < H; ++Y) {
            for (int X = 0; X < W; ++X) {
                Grain = Grain * 1664525u + 1013904223u;
                const int Noise = (Grain >> 29) == 0 ? static_cast<int>(Grain >> 24) & 7 : 0;
                Line[static_cast<size_t>(X)] = static_cast<GifPixelType>(((X + 5 * K) / 6 + (Y + 3 * K) / 5 + Noise) & 0xFF);
            }
            EGifPutLine(Gif, Line.data(), W);
        }
    }
    EGifCloseFile(Gif, &Err);
}

double GiflibDecode(const std::string& File) {
    return BenchSupport::TimeMs([&] {
        int Err = 0;
        GifFileType* Gif = DGifOpenFileName(File.c_str(), &Err);
        if (!Gif || DGifSlurp(Gif) != GIF_OK || Gif->ImageCount != Frames) std::fprintf(stderr, "giflib failed\n");
        if (Gif) DGifCloseFile(Gif, &Err);
    });
}

// Composes every frame of List on a canvas of the screen's size, as playback shows them.
void ComposeAll(HBITMAPLIST List) {
    TBitmapHandleRecord First;
    Pix_GetBitmapListItem(List, 0, &First, PIX_BITMAP_RECORD_SIZE);
    TBitmapHandleRecord Canvas;
    Pix_CreateBitmap(&Canvas, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 8, ORDER_BGR, PixBitmapPalette(First), TOP_LEFT,
                     nullptr, 0);
    Pix_HANDLE Playback = 0;
    Pix_CreatePlayback(&Playback, &Canvas, List);
    uint32_t State = PLAYBACK_STATE_COMPOSE;
    int Shown = 0;
    for (;;) {
        Pix_ProcessPlayback(Playback, &State);
        if (State != PLAYBACK_STATE_FRAME_READY) break;
        ++Shown;
        Pix_ProcessPlayback(Playback, &State);
    }
    if (Shown != Frames || State != PLAYBACK_STATE_END) std::fprintf(stderr, "playback showed %d frames\n", Shown);
    Pix_DestroyPlayback(Playback, nullptr);
    Pix_FreeBitmap(&Canvas);
}

HBITMAPLIST LoadAll(const std::string& File) {
    HBITMAPLIST List = 0;
    if (Pix_LoadBitmapList(File, &List, 0, ORDER_BGR, -1, nullptr) != PIX_SUCCESS) std::fprintf(stderr, "load failed\n");
    return List;
}

void BM_PlaybackAgainstGiflib(benchmark::State& State) {
    const fs::path Dir = fs::temp_directory_path() / ("pixanimation-" + std::to_string(getpid()));
    fs::create_directories(Dir);
    const std::string File = (Dir / "animation.gif").string();
    WriteAnimation(File);
    const auto Engine = [&] {
        return BenchSupport::TimeMs([&] {
            HBITMAPLIST List = LoadAll(File);
            ComposeAll(List);
            Pix_DestroyBitmapList(List);
        });
    };
    const auto ComposeOnly = [&] {
        HBITMAPLIST List = LoadAll(File);
        const double Ms = BenchSupport::TimeMs([&] { ComposeAll(List); });
        Pix_DestroyBitmapList(List);
        return Ms;
    };
    for (auto _ : State) {
        Engine();
        GiflibDecode(File);
        ComposeOnly();
        std::vector<double> E, G, C;
        for (int I = 0; I < Rounds; ++I) {
            E.push_back(Engine());
            G.push_back(GiflibDecode(File));
            C.push_back(ComposeOnly());
        }
        const double EngineMs = BenchSupport::PrintTimes("load + compose", E);
        const double GifMs = BenchSupport::PrintTimes("giflib decode", G);
        const double ComposeMs = BenchSupport::PrintTimes("compose only", C);
        const double Ratio = EngineMs / GifMs;
        std::printf("%d frames of %d x %d\n", Frames, Width, Height);
        BenchSupport::PrintGoal("load + compose / giflib (medians)", Ratio, 1.5);
        BenchSupport::PrintGoal("compose only / giflib (medians)", ComposeMs / GifMs, 0);
        State.counters["ratio"] = Ratio;
    }
    std::error_code Ec;
    fs::remove_all(Dir, Ec);
}
BENCHMARK(BM_PlaybackAgainstGiflib)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
