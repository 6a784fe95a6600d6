/*
 * Reads a system file whole, with any Exception turned into an empty text, and picks single fields
 * out of a stat line.
 */
#include "rtl/SystemFiles.h"

#include "rtl/Exceptions.h"
#include "rtl/TextFile.h"

std::string ReadSystemFile(const std::string& Path) {
    try {
        return ReadWholeFile(Path);
    } catch (const Exception&) {
        return {};
    }
}

std::string_view ProcStatField(std::string_view Stat, int Number) {
    if (Number < 3) return {};
    // The field after the name begins behind the blank that follows the last ")".
    size_t At = Stat.rfind(')');
    // Each step moves At to the blank before the next field: in "7 (a b) S 1", field 3 takes one
    // step and field 4 two.
    for (int Field = 2; Field < Number && At != std::string_view::npos; ++Field) At = Stat.find(' ', At + 1);
    if (At == std::string_view::npos) return {};
    const size_t End = Stat.find_first_of(" \n", At + 1);
    return Stat.substr(At + 1, End == std::string_view::npos ? std::string_view::npos : End - At - 1);
}
