/*
 * Composes the icon anew for each size instead of scaling one picture, encodes it as PNG in
 * memory, and then writes it to its place in the theme folder tree.
 */
#include "ProgramIcon.h"

#include "rtl/FileUtils.h"

#include <QBuffer>
#include <QByteArray>

#include <stdexcept>
#include <string_view>

std::filesystem::path ProgramIconFile(const std::filesystem::path& Root, int Size) {
    const std::string Folder = std::to_string(Size) + "x" + std::to_string(Size);
    return Root / "hicolor" / Folder / "apps" / "lumivex.png";
}

void WriteProgramIcons(const TIconTheme& Theme, const std::string& Expression, const std::filesystem::path& Root) {
    for (int Size : ProgramIconSizes) {
        QByteArray Png;
        QBuffer Out(&Png);
        Out.open(QIODevice::WriteOnly);
        // Encoding comes before any file access, so a failure here leaves this size's file
        // untouched, while sizes already written stay.
        if (!ComposeGlyph(Theme, Expression, Size).save(&Out, "PNG"))
            throw std::runtime_error("cannot encode the program icon at " + std::to_string(Size) + " pixels");
        const std::filesystem::path File = ProgramIconFile(Root, Size);
        std::filesystem::create_directories(File.parent_path());
        AtomicWriteFile(File.string(), std::string_view(Png.constData(), static_cast<size_t>(Png.size())));
    }
}
