/*
 * Decides which files the list takes and what their targets are called, working on path text and
 * the kind flags of an extension. DistributeTarget joins the folder and base name that
 * DistributeLocation reads from the location text with the source's own name or, for 'R', the one
 * SequenceName builds. No target is checked for existence here.
 */
#include "collections/DistributionRules.h"

#include "app/FileKinds.h"
#include "rtl/FileUtils.h"
#include "rtl/OutcomeLines.h"
#include "rtl/SysUtils.h"

int DistributionImage(TFileKinds& Kinds, std::string_view Path, bool Converting) {
    const std::string Ext = UpperCase(ExtractFileExt(Path));
    if (Trim(Ext).empty()) return -1;
    Kinds.ClassifyFile(Ext);
    if (Converting && !Kinds.IsPicture) return -1;
    int Image = Kinds.IsPicture ? DistributeImagePicture : DistributeImageOther;
    // Later tests win: an extension flagged as both picture and text gets the text image.
    if (Kinds.IsMedia) Image = DistributeImageMedia;
    if (Kinds.IsText) Image = DistributeImageText;
    return Image;
}

TDistributeLocation DistributeLocation(char Op, const std::string& L) {
    if (Op != 'R') return {IncludeTrailingPathDelimiter(L), {}};
    // For 'R', "/pics/trip*" gives the folder "/pics/" and the base name "trip"; a second star
    // would stay in the name.
    const size_t K = L.rfind(PathDelim);
    std::string Base = K == std::string::npos ? L : L.substr(K + 1);
    if (const size_t Star = Base.find('*'); Star != std::string::npos) Base.erase(Star, 1);
    return {IncludeTrailingPathDelimiter(K == std::string::npos ? std::string() : L.substr(0, K)), Base};
}

std::string DistributeFolder(char Op, const std::string& L) {
    return ExcludeTrailingPathDelimiter(DistributeLocation(Op, L).Folder);
}

std::string SequenceName(const std::string& BaseName, size_t Index, size_t Count, std::string_view Name) {
    const std::string Digits = std::to_string(Count);
    std::string Number = std::to_string(Index + 1);
    // Equal widths keep sorted names in list order: at Index 6 of 120 files, "7" becomes "007".
    if (Number.size() < Digits.size()) Number.insert(0, Digits.size() - Number.size(), '0');
    // A name that starts with its only dot is appended whole, so ".profile" becomes
    // "trip007.profile".
    const size_t Dot = Name.find('.');
    return BaseName + Number + std::string(Dot == std::string_view::npos ? std::string_view() : Name.substr(Dot));
}

std::string DistributeTarget(char Op, const TDistributeLocation& Location, size_t Index, size_t Count,
                             std::string_view Source) {
    const std::string Name = ExtractFileName(Source);
    return Location.Folder + (Op == 'R' ? SequenceName(Location.BaseName, Index, Count, Name) : Name);
}

std::string RefusedTargetsText(const std::vector<std::string>& Problems) {
    std::vector<std::string> Lines;
    for (const std::string& Problem : Problems) Lines.push_back(Problem + ".");
    return OutcomeLines(Lines).substr(1) + "\nNothing was written there.";
}
