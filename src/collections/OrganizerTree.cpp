// The organizer tree's nodes and their records.
#include "collections/OrganizerTree.h"

#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/MessageDialogs.h"

namespace OrganizerTree {

// The level is tested before the cast, so whatever a heading holds as Data() is never taken for a
// record.
TORRec* Rec(const TTreeNode* Node) {
    return Node && Node->Level() > 0 ? static_cast<TORRec*>(Node->Data()) : nullptr;
}

// Index 2 takes two sibling steps from the first node. Running out of siblings ends the loop with
// null, while a negative Index takes no step and gives the first heading.
TTreeNode* Heading(const TCustomTreeView* Tree, int Index) {
    TTreeNode* Node = Tree->Items()->GetFirstNode();
    for (int I = 0; Node && I < Index; ++I)
        Node = Node->getNextSibling();
    return Node;
}

TTreeNode* ListOf(TTreeNode* Node) {
    if (!Node) return nullptr;
    if (Node->Level() == 1) return Node;
    return Node->Level() == 2 ? Node->Parent() : nullptr;
}

TTreeNode* FindList(const TTreeNode* Heading, std::string_view Name, const TTreeNode* Except) {
    if (!Heading) return nullptr;
    // Each list compared must have a record, since its name is read without a null test. Except is
    // skipped before that read.
    for (TTreeNode* List = Heading->getFirstChild(); List; List = List->getNextSibling())
        if (List != Except && AnsiSameText(Rec(List)->ORName, Name)) return List;
    return nullptr;
}

std::string NodeText(const TORRec& Rec) {
    return Rec.ORName + " - " + Rec.ORDesc;
}

TTreeNode* AddRecord(TTreeNode* Parent, std::unique_ptr<TORRec> Rec, const std::string& Text, int Image,
                     int SelectedImage) {
    TTreeNode* Node = Parent->Owner()->AddChildObject(Parent, Text, Rec.get());
    // The pointer is let go only after the node holds the record: if adding the node throws, Rec
    // still frees it.
    Rec.release();
    Node->SetImageIndex(Image);
    Node->SetSelectedIndex(SelectedImage);
    return Node;
}

void Tell(const std::string& Text, bool Error) {
    Application->MessageBox(Text, Error ? std::string("Error! ") : Application->Title(),
                            MB_OK | (Error ? MB_ICONERROR : MB_ICONINFORMATION));
}

void FreeRecordOnDeletion(TCustomTreeView* Tree) {
    // Deleting null does nothing, so headings pass through harmlessly. Clearing Data() afterwards
    // leaves no pointer to the freed record on the node.
    Tree->OnDeletion = [](TObject*, TTreeNode* Node) {
        delete Rec(Node);
        Node->SetData(nullptr);
    };
}

}  // namespace OrganizerTree
