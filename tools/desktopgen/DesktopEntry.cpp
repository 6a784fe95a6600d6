#include "DesktopEntry.h"

#include "app/FileKinds.h"

#include <QMimeDatabase>
#include <QMimeType>

#include <algorithm>
#include <set>
#include <string_view>

namespace {

// A band of the extension table and the media types the program shows from it.
struct TBand {
    int First, Last;
    std::vector<std::string_view> MediaTypes;
};

bool OfMediaType(const QString& Type, const std::vector<std::string_view>& MediaTypes) {
    return std::any_of(MediaTypes.begin(), MediaTypes.end(), [&](std::string_view Media) {
        return Type.startsWith(QString::fromUtf8(Media.data(), static_cast<qsizetype>(Media.size())) + "/");
    });
}

// Program as a string value of the entry: a backslash doubled, a leading space and the line
// breaks written as escapes.
std::string StringValue(const std::string& Program) {
    std::string Value;
    for (const char C : Program) {
        if (C == '\\') Value += "\\\\";
        else if (C == '\n') Value += "\\n";
        else if (C == '\t') Value += "\\t";
        else if (C == '\r') Value += "\\r";
        else if (C == ' ' && Value.empty()) Value += "\\s";
        else Value += C;
    }
    return Value;
}

// Program as the first argument of the Exec line: quoted when it holds a character the line
// reserves, with '"', '`', '$' and '\' escaped inside the quotes; '%' doubled, as the line's
// field codes ask.
std::string ExecArgument(const std::string& Program) {
    const bool Quoted = Program.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
    std::string Argument;
    for (const char C : Program) {
        if (C == '%') Argument += "%%";
        else if (Quoted && (C == '"' || C == '`' || C == '$' || C == '\\')) Argument += std::string("\\") + C;
        else Argument += C;
    }
    return Quoted ? '"' + Argument + '"' : Argument;
}

}  // namespace

std::vector<std::string> ProgramMimeTypes() {
    TFileKinds Kinds;
    Kinds.FillExtTables();
    // Only what the program shows itself: a type it hands to the desktop (PDF, office files) or
    // that merely shares an extension (a disk image's ".img", a backup's ".bak") would make the
    // desktop offer it for files it does not open, or hand them back to it.
    const TBand Bands[] = {{0, Kinds.PictExtLast, {"image"}},
                           {MediaExtFirst, MediaExtFirst + Kinds.MediaExtLast, {"audio", "video"}},
                           {TextExtFirst, TextExtFirst + Kinds.TextExtLast, {"text"}}};
    const QMimeDatabase Database;
    std::set<std::string> Types;
    for (const TBand& Band : Bands)
        for (int Row = Band.First; Row <= Band.Last; ++Row) {
            const QString Name = "file." + QString::fromStdString(Kinds.ExtTable[Row]).toLower();
            for (const QMimeType& Type : Database.mimeTypesForFileName(Name))
                if (OfMediaType(Type.name(), Band.MediaTypes)) Types.insert(Type.name().toStdString());
        }
    return {Types.begin(), Types.end()};
}

std::string DesktopEntryText(const std::string& Program, const std::vector<std::string>& MimeTypes) {
    std::string Text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Lumivex\n"
                       "GenericName=Picture, Media and Document Browser\n"
                       "Comment=Browse folders of pictures, view and edit pictures, play audio and video, read documents\n"
                       "Icon=lumivex\n"
                       "TryExec=" + StringValue(Program) + "\n"
                       "Exec=" + StringValue(ExecArgument(Program)) + " %F\n"
                       "Terminal=false\n"
                       "Categories=Graphics;Viewer;\n"
                       "MimeType=";
    for (const std::string& Type : MimeTypes) Text += Type + ";";
    return Text + "\n";
}
