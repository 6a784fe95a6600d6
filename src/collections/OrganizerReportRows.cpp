// What the reports print, copied from the Organize page's tree: every node below a heading
// carries its record.
#include "collections/OrganizerReport.h"

#include "collections/ORRec.h"
#include "rtl/SysUtils.h"
#include "ui/ComCtrlsTreeView.h"

namespace OrganizerReportRowsImpl {

// A heading takes its name from the node's text, and so does a deeper node without a record; Desc
// and Path then stay empty. Rec is tested before its fields are read.
TReportRow RowOf(const TTreeNode* Node) {
    TReportRow Row;
    Row.Level = Node->Level();
    const auto* Rec = static_cast<const TORRec*>(Node->Data());
    if (Row.Level == 0 || !Rec) {
        Row.Name = Node->Text();
        return Row;
    }
    Row.Name = Rec->ORName;
    Row.Desc = Rec->ORDesc;
    Row.Path = Rec->ORPath;
    return Row;
}

// Only the first letter counts, in either case, so "Photo" and "photo" both pass. The empty test
// comes first because a heading without text has no letter to compare.
bool IsPhotoHeading(const TTreeNode* Node) {
    return Node && Node->Level() == 0 && !Node->Text().empty() && UpperCase(Node->Text().substr(0, 1)) == "P";
}

// The album's name: its record's name.
std::string ListName(const TTreeNode* List) {
    const auto* Rec = static_cast<const TORRec*>(List->Data());
    return Rec ? Rec->ORName : List->Text();
}

}  // namespace OrganizerReportRowsImpl

std::vector<std::string> PhotoAlbumNames(TTreeView* Tree) {
    using namespace OrganizerReportRowsImpl;
    std::vector<std::string> Names;
    for (TTreeNode* Heading = Tree->Items()->GetFirstNode(); Heading; Heading = Heading->getNextSibling()) {
        if (!IsPhotoHeading(Heading)) continue;
        for (int I = 0; I < Heading->Count(); ++I) Names.push_back(ListName(Heading->Item(I)));
    }
    return Names;
}

// GetNext descends into children, so each heading is followed by its lists and each list by its
// entries. PrintList depends on that order, as it tells the rows apart by Level alone.
std::vector<TReportRow> ListReportRows(TTreeView* Tree) {
    std::vector<TReportRow> Rows;
    for (TTreeNode* Node = Tree->Items()->GetFirstNode(); Node; Node = Node->GetNext())
        Rows.push_back(OrganizerReportRowsImpl::RowOf(Node));
    return Rows;
}

std::vector<TReportRow> AlbumReportRows(TTreeView* Tree, const std::string& Album) {
    using namespace OrganizerReportRowsImpl;
    std::vector<TReportRow> Rows;
    for (TTreeNode* Heading = Tree->Items()->GetFirstNode(); Heading; Heading = Heading->getNextSibling()) {
        if (!IsPhotoHeading(Heading)) continue;
        for (int I = 0; I < Heading->Count(); ++I) {
            const TTreeNode* List = Heading->Item(I);
            // Case is ignored, and the first match ends the search even when it has no entries: a
            // second album of the same name adds nothing. Without a match the result is empty.
            if (!SameText(ListName(List), Album)) continue;
            for (int E = 0; E < List->Count(); ++E) Rows.push_back(RowOf(List->Item(E)));
            return Rows;
        }
    }
    return Rows;
}
