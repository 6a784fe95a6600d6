// Small media files the media tests write for themselves, and waiting for what mpv reports.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace MediaFixtures {

inline void Put16(std::string& S, uint16_t V) {
    S += static_cast<char>(V & 0xFF);
    S += static_cast<char>(V >> 8);
}

inline void Put32(std::string& S, uint32_t V) {
    Put16(S, static_cast<uint16_t>(V & 0xFFFF));
    Put16(S, static_cast<uint16_t>(V >> 16));
}

}  // namespace MediaFixtures

// A mono 16-bit WAV of a 440 Hz tone.
inline void WriteWav(const std::filesystem::path& Path, double Seconds) {
    using MediaFixtures::Put16;
    using MediaFixtures::Put32;
    const uint32_t Rate = 8000;
    const auto Samples = static_cast<uint32_t>(Seconds * Rate);
    std::string S = "RIFF";
    Put32(S, 36 + Samples * 2);
    S += "WAVEfmt ";
    Put32(S, 16);
    Put16(S, 1);
    Put16(S, 1);
    Put32(S, Rate);
    Put32(S, Rate * 2);
    Put16(S, 2);
    Put16(S, 16);
    S += "data";
    Put32(S, Samples * 2);
    for (uint32_t I = 0; I < Samples; ++I)
        Put16(S, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * I / Rate))));
    std::ofstream(Path, std::ios::binary) << S;
}

// A full-range Y'CbCr colour of a clip's frames.
struct TClipColour {
    uint8_t Luma = 200, Cb = 128, Cr = 128;
};
// A clear red.
constexpr TClipColour ClipRed{81, 90, 240};

// An uncompressed 32 x 24 clip at 25 frames a second, every frame of one colour (a light grey
// unless told).
inline void WriteY4m(const std::filesystem::path& Path, int Frames, TClipColour Colour = {}) {
    const int W = 32, H = 24;
    std::string S = "YUV4MPEG2 W32 H24 F25:1 Ip A1:1 C420jpeg\n";
    for (int F = 0; F < Frames; ++F) {
        S += "FRAME\n";
        S.append(W * H, static_cast<char>(Colour.Luma));
        S.append(W * H / 4, static_cast<char>(Colour.Cb));
        S.append(W * H / 4, static_cast<char>(Colour.Cr));
    }
    std::ofstream(Path, std::ios::binary) << S;
}

// A stand-in for an audio CD of Tracks tones of ToneDiscTrackSeconds each in Folder: mpv reads the
// edit list it writes as one medium whose parts are its tracks. Returns the list's path. The
// tracks play in real time: they are long enough that a test on a busy machine never sees one end
// between two of its steps.
constexpr double ToneDiscTrackSeconds = 30.0;
inline std::string WriteToneDisc(const std::filesystem::path& Folder, int Tracks) {
    WriteWav(Folder / "tone.wav", ToneDiscTrackSeconds);
    std::ofstream Disc(Folder / "disc.edl");
    Disc << "# mpv EDL v0\n";
    for (int Track = 0; Track < Tracks; ++Track) Disc << (Folder / "tone.wav").string() << "\n";
    return (Folder / "disc.edl").string();
}

// Runs the event loop until Done holds, waiting on events; false when it still does not after two
// minutes (only an event that never comes takes that long: the run fails instead of hanging).
template <typename F>
bool PumpMediaUntil(F Done) {
    QElapsedTimer Guard;
    Guard.start();
    while (!Done()) {
        if (Guard.elapsed() > 120000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
    }
    return true;
}
