// The desktop entry made from the program's extension table.
#include "DesktopEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool Has(const std::vector<std::string>& Types, const std::string& Type) {
    return std::find(Types.begin(), Types.end(), Type) != Types.end();
}

TEST(DesktopEntry, TheMimeTypesAreThoseOfThePictureMediaAndTextExtensions) {
    const std::vector<std::string> Types = ProgramMimeTypes();
    for (const char* Type : {"image/jpeg", "image/png", "image/tiff", "image/bmp", "image/gif", "audio/x-wav",
                             "audio/mpeg", "video/x-msvideo", "video/mpeg", "video/quicktime", "video/mp4",
                             "video/x-matroska", "video/webm", "audio/flac", "audio/x-opus+ogg", "text/plain",
                             "text/html"})
        EXPECT_TRUE(Has(Types, Type)) << Type;
    // Not what the program hands to the desktop (which would hand it back), not what only shares
    // an extension (".img" disk images, ".bak" backups), no archives, nothing unknown.
    for (const char* Type : {"application/pdf", "application/msword", "application/x-raw-disk-image",
                             "application/x-trash", "application/zip", "application/octet-stream"})
        EXPECT_FALSE(Has(Types, Type)) << Type;
    EXPECT_TRUE(std::is_sorted(Types.begin(), Types.end()));
    EXPECT_EQ(std::adjacent_find(Types.begin(), Types.end()), Types.end());
}

TEST(DesktopEntry, TheEntryNamesTheProgramItsIconAndItsFiles) {
    const std::string Text = DesktopEntryText("/opt/lumivex/bin/lumivex", {"image/jpeg", "text/plain"});
    EXPECT_EQ(Text.rfind("[Desktop Entry]\n", 0), 0u);
    for (const char* Line : {"\nType=Application\n", "\nName=Lumivex\n", "\nIcon=lumivex\n",
                             "\nExec=/opt/lumivex/bin/lumivex %F\n", "\nTryExec=/opt/lumivex/bin/lumivex\n",
                             "\nMimeType=image/jpeg;text/plain;\n"})
        EXPECT_NE(Text.find(Line), std::string::npos) << Line;
}

// A path the Exec line reserves characters of is quoted there, with the characters escaped that
// the quotes and the string value ask; TryExec takes it as a plain string value.
TEST(DesktopEntry, AProgramPathIsEscapedAsEachKeyAsks) {
    const struct {
        const char* Program;
        const char* TryExec;
        const char* Exec;
    } Cases[] = {
        {"/home/ann/My Programs/bin/lumivex", "/home/ann/My Programs/bin/lumivex",
         "\"/home/ann/My Programs/bin/lumivex\" %F"},
        {"/opt/a$b/lumivex", "/opt/a$b/lumivex", "\"/opt/a\\\\$b/lumivex\" %F"},
        {"/opt/100%/lumivex", "/opt/100%/lumivex", "/opt/100%%/lumivex %F"},
        {"/opt/a\\b/lumivex", "/opt/a\\\\b/lumivex", "\"/opt/a\\\\\\\\b/lumivex\" %F"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Program);
        const std::string Text = DesktopEntryText(Case.Program, {"image/jpeg"});
        EXPECT_NE(Text.find(std::string("\nTryExec=") + Case.TryExec + "\n"), std::string::npos) << Text;
        EXPECT_NE(Text.find(std::string("\nExec=") + Case.Exec + "\n"), std::string::npos) << Text;
    }
}

}  // namespace
