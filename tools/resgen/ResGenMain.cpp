// lumivex_resgen <manifest> <icon theme folder> <program folder>
// Makes the program folder's generated files: Bmps/<file> for every manifest row, drawn from the
// icon theme, and the sample picture a.jpg.
#include "GlyphMaker.h"
#include "GlyphManifest.h"
#include "SamplePicture.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: lumivex_resgen <manifest> <icon theme folder> <program folder>\n";
        return 2;
    }
    try {
        const std::filesystem::path ProgramFolder = argv[3];
        const std::filesystem::path Bmps = ProgramFolder / "Bmps";
        std::filesystem::create_directories(Bmps);
        const TIconTheme Theme(argv[2]);
        for (const TGlyphRow& Row : ReadGlyphManifest(argv[1])) {
            try {
                WriteGlyphBmp(ComposeGlyph(Theme, Row.Icon, Row.Size), (Bmps / Row.FileName).string());
            } catch (const std::exception& E) {
                throw std::runtime_error(Row.FileName + ": " + E.what());
            }
        }
        WriteSamplePicture((ProgramFolder / "a.jpg").string());
    } catch (const std::exception& E) {
        std::cerr << "lumivex_resgen: " << E.what() << "\n";
        return 1;
    }
    return 0;
}
