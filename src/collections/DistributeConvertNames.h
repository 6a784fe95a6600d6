// What a conversion of the distribution list writes: the formats and colour depths the page
// offers, the name each converted picture gets and whether the engine can write a choice.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One entry of the format list: its text and the extension the converted files get (upper case,
// without the dot; its format code is TLumivex1::SetFileType of it).
struct TConvertFormat {
    const char* Text;
    const char* Ext;
};
// The entries of the format list whose format the engine can write (in some depth); CodeOf gives
// an extension's format code.
std::vector<TConvertFormat> ConvertFormats(const std::function<int32_t(const std::string& Ext)>& CodeOf);

// One entry of the colour depth list: its text and the bits per pixel it stands for.
struct TConvertDepth {
    const char* Text;
    int32_t Bits;
};
// The entries of the depth list that the engine writes Format (a format code) in, deepest first;
// none for a format it does not write.
std::vector<TConvertDepth> ConvertDepthsFor(int32_t Format);

// The path a converted copy of Source gets in Folder: the source's name (blanks around the path
// trimmed) with its last extension replaced by "." + Ext, or "." + Ext added when it has none
// ("2024.01.05.jpg" gives "2024.01.05.PNG", "README" gives "README.PNG", ".profile" gives
// ".profile.PNG"). Folder may end in "/" or not.
std::string ConvertedName(std::string_view Source, std::string_view Folder, std::string_view Ext);

// Why the engine cannot write Ext files (format code Format) in Bits bits per pixel, naming the
// depths it can write; empty when it can.
std::string ConvertProblem(std::string_view Ext, int32_t Format, int32_t Bits);
