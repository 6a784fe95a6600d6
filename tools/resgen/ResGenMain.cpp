// lumivex_resgen <manifest> <icon theme folder> <resource folder>
// Makes the resource folder's generated files: Bmps/<file> for every manifest row, drawn from the
// icon theme, and the sample picture a.jpg; and, for the installation, the program's icon (the
// splash picture's icon, Splash.bmp's row) under icons/.
#include "GlyphMaker.h"
#include "GlyphManifest.h"
#include "ProgramIcon.h"
#include "SamplePicture.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: lumivex_resgen <manifest> <icon theme folder> <resource folder>\n";
        return 2;
    }
    try {
        const std::filesystem::path ResourceFolder = argv[3];
        const std::filesystem::path Bmps = ResourceFolder / "Bmps";
        std::filesystem::create_directories(Bmps);
        const TIconTheme Theme(argv[2]);
        std::string ProgramIcon;
        for (const TGlyphRow& Row : ReadGlyphManifest(argv[1])) {
            try {
                WriteGlyphBmp(ComposeGlyph(Theme, Row.Icon, Row.Size), (Bmps / Row.FileName).string());
            } catch (const std::exception& E) {
                throw std::runtime_error(Row.FileName + ": " + E.what());
            }
            if (Row.FileName == "Splash.bmp") ProgramIcon = Row.Icon;
        }
        if (ProgramIcon.empty()) throw std::runtime_error("the manifest has no Splash.bmp row for the program's icon");
        WriteProgramIcons(Theme, ProgramIcon, ResourceFolder / "icons");
        WriteSamplePicture((ResourceFolder / "a.jpg").string());
    } catch (const std::exception& E) {
        std::cerr << "lumivex_resgen: " << E.what() << "\n";
        return 1;
    }
    return 0;
}
