// The organizer tree's shape: three headings (photo albums, video and music play lists) at level
// 0, the lists at level 1 and their entries at level 2. Every node below the headings carries
// its TORRec as Data(), owned by the node and freed with it (FreeRecordOnDeletion).
#pragma once

#include "collections/ORRec.h"

#include <memory>
#include <string>
#include <string_view>

class TTreeNode;
class TCustomTreeView;

namespace OrganizerTree {

// The record of a list or entry node; null for a heading or no node.
TORRec* Rec(const TTreeNode* Node);
// Heading Index (0 albums, 1 video, 2 music) of Tree; null when the tree has no such heading.
TTreeNode* Heading(const TCustomTreeView* Tree, int Index);
// The list a node stands for: itself for a list, its parent for an entry, null otherwise.
TTreeNode* ListOf(TTreeNode* Node);
// The heading's list named Name (any case) other than Except, or null.
TTreeNode* FindList(const TTreeNode* Heading, std::string_view Name, const TTreeNode* Except = nullptr);
// The text a list or an edited entry shows: its name, " - " and its description.
std::string NodeText(const TORRec& Rec);
// Adds Rec as Parent's last child with Text and the image Image (SelectedImage while selected);
// the node owns the record from then on.
TTreeNode* AddRecord(TTreeNode* Parent, std::unique_ptr<TORRec> Rec, const std::string& Text, int Image,
                     int SelectedImage);
// Tells the user Text in a notice captioned with the application's title, or with Error an error
// notice captioned "Error! ".
void Tell(const std::string& Text, bool Error = false);
// Frees each node's record as the node goes (deletion, clearing, the tree's end).
void FreeRecordOnDeletion(TCustomTreeView* Tree);

}  // namespace OrganizerTree
