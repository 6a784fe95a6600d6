/*
 * Completes and compares byte strings and matches names against wildcard patterns. DcWildMatch
 * stays on bytes when both strings are ASCII; otherwise it decodes both into code points first, so
 * that a mask covers a whole character. Both routes run the same MatchUnits, which compares
 * through FoldUnit, and ASCII letters go through CaseFoldTable on either route.
 */
#include "shell/DcUtils.h"

#include <QChar>

#include <algorithm>
#include <string>

void AddTrailingChar(std::string& S, char C) {
    if (S.empty() || S.back() != C) S.push_back(C);
}

void AddTrailingBackslash(std::string& S) {
    AddTrailingChar(S, '\\');
}

int32_t CompareAnsiStrings(std::string_view A, std::string_view B) {
    const size_t Common = std::min(A.size(), B.size());
    for (size_t I = 0; I < Common; ++I) {
        // Unsigned bytes put 0xE4 after 'z': 228 - 122 = 106, where a signed char would give a
        // negative result.
        const auto X = static_cast<unsigned char>(A[I]);
        const auto Y = static_cast<unsigned char>(B[I]);
        if (X != Y) return static_cast<int32_t>(X) - static_cast<int32_t>(Y);
    }
    return static_cast<int32_t>(static_cast<int64_t>(A.size()) - static_cast<int64_t>(B.size()));
}

namespace DcUtilsImpl {

constexpr std::array<uint8_t, 256> MakeCaseFoldTable() {
    std::array<uint8_t, 256> T{};
    for (int I = 0; I < 256; ++I)
        T[I] = static_cast<uint8_t>(I);
    for (int I = 'a'; I <= 'z'; ++I)
        T[I] = static_cast<uint8_t>(I - 0x20);
    T[0x9A] = 0x8A;
    T[0x9C] = 0x8C;
    T[0x9E] = 0x8E;
    for (int I = 0xE0; I <= 0xFE; ++I)
        if (I != 0xF7) T[I] = static_cast<uint8_t>(I - 0x20);
    // Subtracting 0x20 here would give 0xDF, a different letter, so 0xFF has its own entry.
    T[0xFF] = 0x9F;
    return T;
}

} // namespace DcUtilsImpl

// constinit has the table built at compile time, so code that runs during the static
// initialization of other units can already read it.
constinit const std::array<uint8_t, 256> CaseFoldTable = DcUtilsImpl::MakeCaseFoldTable();

namespace DcUtilsImpl {

// A byte that is not part of a valid UTF-8 sequence becomes a value above the Unicode range,
// so it matches only itself.
constexpr char32_t InvalidByteBase = 0x110000;

// Decodes one character at S[I] and advances I past it.
char32_t DecodeUtf8(std::string_view S, size_t& I) {
    const auto B0 = static_cast<unsigned char>(S[I]);
    if (B0 < 0x80) {
        ++I;
        return B0;
    }
    size_t Len = 0;
    char32_t Cp = 0;
    char32_t Min = 0;
    if (B0 >= 0xC2 && B0 <= 0xDF) {
        Len = 2, Cp = B0 & 0x1F, Min = 0x80;
    } else if (B0 >= 0xE0 && B0 <= 0xEF) {
        Len = 3, Cp = B0 & 0x0F, Min = 0x800;
    } else if (B0 >= 0xF0 && B0 <= 0xF4) {
        Len = 4, Cp = B0 & 0x07, Min = 0x10000;
    }
    // The length is checked before a continuation byte is read, so a sequence cut off at the end
    // of S counts as invalid.
    bool Valid = Len != 0 && I + Len <= S.size();
    for (size_t K = 1; Valid && K < Len; ++K) {
        const auto B = static_cast<unsigned char>(S[I + K]);
        Valid = (B & 0xC0) == 0x80;
        // E2 82 AC builds up as 0x02, 0x82, 0x20AC.
        Cp = (Cp << 6) | (B & 0x3F);
    }
    if (!Valid || Cp < Min || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF)) {
        ++I;
        return InvalidByteBase + B0;
    }
    I += Len;
    return Cp;
}

std::u32string DecodeAll(std::string_view S) {
    std::u32string Result;
    Result.reserve(S.size());
    for (size_t I = 0; I < S.size();)
        Result.push_back(DecodeUtf8(S, I));
    return Result;
}

char32_t FoldCodePoint(char32_t C) {
    if (C < 0x80) return CaseFoldTable[C];
    if (C >= InvalidByteBase) return C;
    const char32_t F = QChar::toCaseFolded(C);
    // Qt folds to lower case but the table to upper case, so an ASCII result goes through the
    // table too: the Kelvin sign U+212A becomes 'k' and then 'K', just as a plain 'k' does.
    return F < 0x80 ? CaseFoldTable[F] : F;
}

inline char32_t FoldUnit(char C) {
    return CaseFoldTable[static_cast<unsigned char>(C)];
}
inline char32_t FoldUnit(char32_t C) {
    return FoldCodePoint(C);
}

// One pass with backtracking limited to the current segment: leftmost placement of every
// inner segment, the last segment anchored to the end of the source.
template <typename Ch>
bool MatchUnits(std::basic_string_view<Ch> Src, std::basic_string_view<Ch> Pat, Ch Wild, Ch Mask) {
    auto Same = [&](size_t PI, size_t SI) {
        return Pat[PI] == Mask || FoldUnit(Pat[PI]) == FoldUnit(Src[SI]);
    };
    size_t S = 0;
    size_t P = 0;
    while (P < Pat.size() && Pat[P] != Wild) {
        if (S >= Src.size() || !Same(P, S)) return false;
        ++S, ++P;
    }
    // Without a wildcard both strings must end together; an empty pattern therefore matches only
    // an empty source.
    if (P >= Pat.size()) return S >= Src.size();
    for (;;) {
        while (P < Pat.size() && Pat[P] == Wild)
            ++P;
        if (P >= Pat.size()) return true;
        size_t SegEnd = P;
        while (SegEnd < Pat.size() && Pat[SegEnd] != Wild)
            ++SegEnd;
        const size_t SegLen = SegEnd - P;
        if (SegEnd >= Pat.size()) {
            // Keeps the last segment off characters already used: for "aba" against "ab*ba", S is
            // 2, so one character is left where two are needed.
            if (Src.size() - S < SegLen) return false;
            const size_t From = Src.size() - SegLen;
            for (size_t K = 0; K < SegLen; ++K)
                if (!Same(P + K, From + K)) return false;
            return true;
        }
        // The leftmost fit leaves the longest rest for the later segments, so an earlier placement
        // never has to be undone.
        size_t Start = S;
        for (;; ++Start) {
            if (Start + SegLen > Src.size()) return false;
            size_t K = 0;
            while (K < SegLen && Same(P + K, Start + K))
                ++K;
            if (K == SegLen) break;
        }
        S = Start + SegLen;
        P = SegEnd;
    }
}

bool IsAscii(std::string_view S) {
    return std::all_of(S.begin(), S.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

char32_t SpecialCodePoint(char C) {
    const auto B = static_cast<unsigned char>(C);
    return B < 0x80 ? char32_t(B) : InvalidByteBase + B;
}

} // namespace DcUtilsImpl

bool DcWildMatch(std::string_view Source, std::string_view Pattern, char WildChar, char MaskChar) {
    using namespace DcUtilsImpl;
    if (IsAscii(Source) && IsAscii(Pattern)) return MatchUnits<char>(Source, Pattern, WildChar, MaskChar);
    const std::u32string Src = DecodeAll(Source);
    const std::u32string Pat = DecodeAll(Pattern);
    return MatchUnits<char32_t>(Src, Pat, SpecialCodePoint(WildChar), SpecialCodePoint(MaskChar));
}
