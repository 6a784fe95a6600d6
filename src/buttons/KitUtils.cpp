/*
 * Helpers without state of their own for folder names, rectangles and stored text. The path
 * functions build on AddBackslash and RemoveBackslash, which use IsBlank as their guard. Both
 * scrambling directions share one loop, and the 6-bit pair turns arbitrary bytes, such as
 * scrambled ones, into printable characters and back; the length in front lets the decoder drop
 * the padding.
 */
#include "buttons/KitUtils.h"

#include "platform/win/Registry.h"
#include "rtl/FileUtils.h"
#include "rtl/Math.h"
#include "rtl/ProgramFolders.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

constexpr char Delimiter = '/';

// One step of the running key; Scrambled is the scrambled byte of the position.
uint16_t NextKey(uint16_t Key, uint8_t Scrambled) {
    return static_cast<uint16_t>((Key + Scrambled) * 95724u + 7848u);
}

std::string Scramble(std::string_view Text, uint16_t Key, bool Forward) {
    std::string Out(Text.size(), '\0');
    for (size_t I = 0; I < Text.size(); ++I) {
        const auto In = static_cast<uint8_t>(Text[I]);
        const auto Result = static_cast<uint8_t>(In ^ (Key >> 8));
        Out[I] = static_cast<char>(Result);
        // The key must advance by the scrambled byte in both directions, which is the result when
        // scrambling and the input when unscrambling. With key 256, "A" (65) becomes 64, and
        // unscrambling gives 64 ^ 1 = 65; both go on with key 34216.
        Key = NextKey(Key, Forward ? Result : In);
    }
    return Out;
}

} // namespace

std::string AppDirectory() { return IncludeTrailingPathDelimiter(UserFolder()); }

std::string WindowsFolder() { return ExcludeTrailingPathDelimiter(ExtractFilePath(TRegistry::DefaultFileName())); }

std::string SystemFolder() { return "/etc"; }

std::string PathPrefix(TKitPathPrefix Prefix, bool WithSlash) {
    std::string Folder;
    switch (Prefix) {
    case ppWindows: Folder = WindowsFolder(); break;
    case ppSystem: Folder = SystemFolder(); break;
    case ppProgram: Folder = AppDirectory(); break;
    // Returns before a delimiter is added, since AddBackslash would turn the empty text into "/".
    case ppFixed: return {};
    }
    return WithSlash ? AddBackslash(Folder) : RemoveBackslash(Folder);
}

bool IsBlank(std::string_view Text) {
    return std::all_of(Text.begin(), Text.end(), [](char C) { return C == ' '; });
}

std::string AddBackslash(std::string_view Text) {
    std::string Result(Text);
    // IsBlank is true for empty text, so back() is not called on it.
    if (IsBlank(Text) || Text.back() != Delimiter) Result += Delimiter;
    return Result;
}

std::string RemoveBackslash(std::string_view Text) {
    std::string Result(Text);
    if (!IsBlank(Text) && Result.back() == Delimiter) Result.pop_back();
    return Result;
}

TSize RectSize(const TRect& Rect) { return {Rect.Width(), Rect.Height()}; }

TRect ScaleRectToFit(const TRect& Source, const TRect& Dest) {
    // The smaller ratio lets both sides fit: 200 x 100 into 100 x 100 takes 0.5 and gives 100 x
    // 50. The sides of Source are divisors and must not be 0.
    const long double Factor = std::min(static_cast<long double>(Dest.Width()) / Source.Width(),
                                        static_cast<long double>(Dest.Height()) / Source.Height());
    const auto W = static_cast<int32_t>(std::trunc(Source.Width() * Factor));
    const auto H = static_cast<int32_t>(std::trunc(Source.Height() * Factor));
    return {Dest.Left, Dest.Top, Dest.Left + W, Dest.Top + H};
}

void RotatedBounds(TRect& Rect, double Angle) {
    if (Angle == 0) return;
    const double W = Rect.Width() / 2, H = Rect.Height() / 2;
    const double Radians = Angle * std::numbers::pi / 180;
    const double C = std::cos(Radians), S = std::sin(Radians);
    // Turns two neighbouring corners about the centre; the other two mirror them, so twice the
    // largest distance is the full extent. 100 x 50 at 90 degrees gives 50 x 100.
    const auto A = Round(W * C - H * S), B = Round(W * C + H * S);
    const auto D = Round(W * S - H * C), E = Round(W * S + H * C);
    Rect = {0, 0, static_cast<int32_t>(2 * std::max(std::llabs(A), std::llabs(B))),
            static_cast<int32_t>(2 * std::max(std::llabs(D), std::llabs(E)))};
}

// The list must not be empty, as std::max and std::min need at least one value; the same holds for
// the two functions below.
int MaxOfInts(std::initializer_list<int> Values) { return std::max(Values); }
int MinOfInts(std::initializer_list<int> Values) { return std::min(Values); }
long double MinOfFloats(std::initializer_list<long double> Values) { return std::min(Values); }

std::string ScrambleText(std::string_view Text, uint16_t Key) { return Scramble(Text, Key, true); }
std::string UnscrambleText(std::string_view Text, uint16_t Key) { return Scramble(Text, Key, false); }

std::string Encode6Bit(std::string_view Text) {
    std::string Result = std::to_string(Text.size()) + ":";
    // Empty text still gets one group after "0:", which the decoder does not read because its
    // length is already reached.
    std::string Padded = Text.empty() ? std::string("  \0", 3) : std::string(Text);
    // Rounds the size up to a multiple of 3: "A" is padded to three bytes and comes out as
    // "1:@B0P".
    Padded.resize((Padded.size() + 2) / 3 * 3, ' ');
    for (size_t I = 0; I < Padded.size(); I += 3) {
        const uint32_t Value = static_cast<uint8_t>(Padded[I]) << 16 | static_cast<uint8_t>(Padded[I + 1]) << 8 |
                               static_cast<uint8_t>(Padded[I + 2]);
        for (int Shift = 18; Shift >= 0; Shift -= 6) Result += static_cast<char>(48 + (Value >> Shift & 63));
    }
    return Result;
}

std::string Decode6Bit(std::string_view Text) {
    const size_t Colon = Text.find(':');
    if (Colon == std::string_view::npos || Colon == 0) return {};
    size_t Length = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Colon, Length);
    // The digits must reach right up to the colon, so "3x:" is refused, as is a number too large
    // for size_t.
    if (Error != std::errc() || End != Text.data() + Colon) return {};
    const std::string_view Data = Text.substr(Colon + 1);
    std::string Result;
    for (size_t I = 0; I < Data.size() && Result.size() < Length; I += 4) {
        uint32_t Value = 0;
        for (size_t J = I; J < I + 4; ++J)
            Value = Value << 6 | (J < Data.size() ? (static_cast<uint8_t>(Data[J]) - 48u) & 63u : 0u);
        for (int Shift = 16; Shift >= 0; Shift -= 8) Result += static_cast<char>(Value >> Shift & 0xFF);
    }
    if (Result.size() > Length) Result.resize(Length);
    return Result;
}
