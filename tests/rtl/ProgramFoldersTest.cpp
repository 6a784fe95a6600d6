/*
 * Checks which folders the program picks for the user's data, its resources and its modules. The
 * tests steer the choice through environment variables, set by guard objects that put the old
 * values back, and through SetResourceFolder, whose effect lasts until it is called again.
 * Expected paths have no slash at the end, even where the input has one.
 */
#include "rtl/ProgramFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable while it lives.
class TEnvironment {
public:
    // A null Value removes the variable, while "" sets it to an empty text; the cases below need
    // both. The old value is copied before the change, as setenv may make the pointer from getenv
    // invalid.
    TEnvironment(const char* Name, const char* Value) : FName(Name) {
        if (const char* Old = std::getenv(Name)) FOld = Old;
        if (Value) ::setenv(Name, Value, 1);
        else ::unsetenv(Name);
    }
    ~TEnvironment() {
        if (FOld) ::setenv(FName, FOld->c_str(), 1);
        else ::unsetenv(FName);
    }
    // A copy would put the old value back a second time, at the wrong moment.
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* FName;
    std::optional<std::string> FOld;
};

std::string ExecutableFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path().string(); }

struct TUserFolderCase {
    const char* LumivexHome;
    const char* XdgDataHome;
    const char* Home;
    const char* Expected;
};

}  // namespace

// An empty LUMIVEX_HOME counts as not set, and a relative XDG_DATA_HOME is passed over for HOME.
// LUMIVEX_HOME is taken as it is, while "lumivex" is added to the other two.
TEST(ProgramFolders, UserFolderComesFromLumivexHomeThenXdgDataHomeThenHome) {
    const TUserFolderCase Cases[] = {
        {"/srv/lumivex/", "/data", "/home/u", "/srv/lumivex"},
        {nullptr, "/data", "/home/u", "/data/lumivex"},
        {"", "/data/", "/home/u", "/data/lumivex"},
        {nullptr, "relative/data", "/home/u", "/home/u/.local/share/lumivex"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/lumivex"},
    };
    for (const TUserFolderCase& C : Cases) {
        // The three guards end with each pass, so no row sees the variables of the row before.
        const TEnvironment Home("LUMIVEX_HOME", C.LumivexHome);
        const TEnvironment Data("XDG_DATA_HOME", C.XdgDataHome);
        const TEnvironment User("HOME", C.Home);
        EXPECT_EQ(UserFolder(), C.Expected) << (C.XdgDataHome ? C.XdgDataHome : "no XDG_DATA_HOME");
    }
}

// In a build (no installed tree around the executable) resources and modules lie beside the
// executable, whatever names the user's folder.
TEST(ProgramFolders, ResourcesAndModulesLieBesideTheExecutableInABuild) {
    const TEnvironment Home("LUMIVEX_HOME", "/srv/lumivex");
    EXPECT_EQ(ResourceFolder(), ExecutableFolder());
    EXPECT_EQ(ModuleFolder(), ExecutableFolder());
    SetResourceFolder("/opt/resources/");
    EXPECT_EQ(ResourceFolder(), "/opt/resources");
    EXPECT_EQ(ModuleFolder(), ExecutableFolder());
    // An empty folder brings back the default, which also keeps the setting from reaching later
    // tests.
    SetResourceFolder("");
    EXPECT_EQ(ResourceFolder(), ExecutableFolder());
}
