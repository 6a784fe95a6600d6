// Small media files the media tests write for themselves.
#pragma once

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
