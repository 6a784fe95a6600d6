/*
 * Derives the list of formats offered for saving from the engine's format table, and answers
 * questions about it: the entry of a format, the depth to write a page in, and the conversion
 * between quality and factor. The list is built at the first call and then stays as it is, so
 * pointers into it remain valid.
 */
#include "imaging/PixDlgSaveFormats.h"

#include "platform/pix/PixFile.h"
#include "platform/pix/PixFormatTable.h"

#include <algorithm>

const std::vector<TPixSaveFormat>& PixSaveFormats() {
    static const std::vector<TPixSaveFormat> List = [] {
        std::vector<TPixSaveFormat> L;
        for (const TPixFormat& F : PixFormats)
            if (F.Saves && !Pix_SaveBitsPerPixelList(F.Code).empty())
                L.push_back({std::string(F.Name), F.Code, std::string(F.Extension), F.Quality});
        return L;
    }();
    return List;
}

const TPixSaveFormat* PixSaveFormatOf(int32_t Format) {
    const auto& L = PixSaveFormats();
    const auto It = std::find_if(L.begin(), L.end(), [Format](const TPixSaveFormat& F) { return F.Format == Format; });
    return It == L.end() ? nullptr : &*It;
}

int32_t PixSaveDepthFor(int32_t Format, int32_t Depth) {
    const std::vector<int32_t> Depths = Pix_SaveBitsPerPixelList(Format);
    if (Depths.empty() || std::find(Depths.begin(), Depths.end(), Depth) != Depths.end()) return Depth;
    // Takes the last listed depth that is not above 24, which is the deepest as long as the list
    // ascends: with 8, 24 and 32, a page of 16 bits is written in 24. If all are above 24, the
    // first is used.
    int32_t Best = Depths.front();
    for (int32_t D : Depths)
        if (D <= 24) Best = D;
    return Best;
}

int32_t PixQualityOfQFactor(int32_t QFactor) { return PixJpegQuality(QFactor); }

// Quality 75 gives factor 25 and 100 gives 0. Clamping first keeps the factor within 0 to 99.
int32_t PixQFactorOfQuality(int32_t Quality) { return 100 - std::clamp(Quality, 1, 100); }
