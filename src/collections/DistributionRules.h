// The distribution list's rules that need no window: which files the list takes and with which
// picture, where the location puts the files of a run, and the sequence-numbered names of Rename.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TFileKinds;

// Pictures of the list's nodes in the main form's ImageList1, one per kind of file.
inline constexpr int DistributeImagePicture = 40;
inline constexpr int DistributeImageMedia = 30;
inline constexpr int DistributeImageText = 39;
inline constexpr int DistributeImageOther = 42;

// The picture Path's node gets, or -1 when the list does not take Path: it has no extension, or
// Converting is on and it is no picture. Kinds classifies the extension (its kind flags change).
int DistributionImage(TFileKinds& Kinds, std::string_view Path, bool Converting);

// Where a run puts its files: Folder (with a trailing "/") and, for Rename, the base name of the
// new names.
struct TDistributeLocation {
    std::string Folder;
    std::string BaseName;
};

// The location text L read for operation Op: "R" takes the part after the last "/" as the base
// name (its first "*" dropped) and the part before as the folder; the others take L as the folder.
TDistributeLocation DistributeLocation(char Op, const std::string& L);
// The folder a run of Op into L needs (without a trailing "/", except the root).
std::string DistributeFolder(char Op, const std::string& L);

// Rename's name for the file Name at place Index (from 0) of a list of Count files: the base
// name, Index + 1 padded with zeros to the digits of Count, and Name's extension from its first
// dot ("archive.tar.gz" keeps ".tar.gz", "README" gets none).
std::string SequenceName(const std::string& BaseName, size_t Index, size_t Count, std::string_view Name);

// The target of the listed file Source at place Index of Count for operation Op.
std::string DistributeTarget(char Op, const TDistributeLocation& Location, size_t Index, size_t Count,
                             std::string_view Source);

// The message that tells, before any question, the files a run leaves out because what is at
// their target is no file or cannot be written: each refusal ("<target> is a named pipe, not a
// file."), a screenful of them (OutcomeLines) and how many more, then "Nothing was written there."
std::string RefusedTargetsText(const std::vector<std::string>& Problems);
