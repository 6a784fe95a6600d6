// The rule by which the slide show and the organizer take files, whichever way they come (Add,
// Add All of a folder, auto-add, a drop from the file list or a file manager): a file the list
// holds already is left out, and so is what is not a file that can be read (a named pipe, a link
// to a device, a folder named like a picture) and a picture the picture engine cannot read as
// File > Open reads it (an empty or damaged file, one cut short after its header). Each is named
// in one message, under its reason's heading.
#pragma once

#include <string>
#include <unordered_set>

enum class TAddAllFile { Add, Listed, NotAFile, Unreadable };

// What Add All does with Path, a file of a kind the list takes (IsPicture: a picture by its
// extension), when the list already holds the paths Listed.
TAddAllFile AddAllFile(const std::string& Path, bool IsPicture, const std::unordered_set<std::string>& Listed);

// The heading the message names the files left out for Why under (Why is not Add).
const char* AddAllLeftOutHeading(TAddAllFile Why);
