/*
 * Parses the manifest line by line and checks each row before keeping it; the first bad one
 * throws, so a caller never gets a partial table.
 */
#include "GlyphManifest.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::vector<TGlyphRow> ReadGlyphManifest(const std::string& FileName) {
    std::ifstream In(FileName);
    if (!In) throw std::runtime_error("cannot read the manifest " + FileName);
    std::vector<TGlyphRow> Rows;
    std::string Line;
    for (int LineNo = 1; std::getline(In, Line); ++LineNo) {
        Line = Line.substr(0, Line.find('#'));
        std::istringstream Fields(Line);
        TGlyphRow Row;
        std::string SizeText, Extra;
        // A line left empty once its comment is cut has no first field; it is skipped but still
        // counted in LineNo.
        if (!(Fields >> Row.FileName)) continue;
        const auto Bad = [&](const std::string& Why) {
            return std::runtime_error(FileName + ":" + std::to_string(LineNo) + ": " + Why);
        };
        if (!(Fields >> Row.Icon >> SizeText) || (Fields >> Extra))
            throw Bad("expected three fields: file, icon, size");
        if (Row.FileName.find('/') != std::string::npos || Row.FileName.starts_with('.'))
            throw Bad("the file name must be a plain name inside Bmps");
        try {
            size_t Used = 0;
            Row.Size = std::stoi(SizeText, &Used);
            // stoi stops at the first character that is no digit, so "16px" would pass as 16; Used
            // is 2 there, not 4, and the row is refused. The catch also covers numbers too large
            // for int.
            if (Used != SizeText.size()) throw std::invalid_argument(SizeText);
        } catch (const std::logic_error&) {
            throw Bad("the size is not a number: " + SizeText);
        }
        if (Row.Size < 8 || Row.Size > 64) throw Bad("the size must be 8 to 64 pixels");
        Rows.push_back(std::move(Row));
    }
    return Rows;
}
