// An organizer tree built by hand on the main form's Organize page, as the organizer builds it:
// three headings, lists below them and entries below the lists, each carrying its record.
#pragma once

#include "../app/MainFormSupport.h"

#include "collections/ORRec.h"
#include "ui/ComCtrlsTreeView.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

// The main form built as at start without its first showing (settings and folders of the user),
// with a form class of the test's choosing.
template <class TMainForm = TLumivex1>
struct TOrganizerFixture {
    TResourceHome Home;
    std::unique_ptr<TMainForm> Form{[] {
        auto* F = new TMainForm(nullptr);
        F->OnShow = nullptr;
        F->OnActivate = nullptr;
        return F;
    }()};
    QTemporaryDir Dir;

    TOrganizerFixture() { Form->UserFolder = Dir.path().toStdString(); }
    std::string Path(const std::string& Name) const { return Dir.filePath(QString::fromStdString(Name)).toStdString(); }

    // The three headings the form made, in their order.
    std::vector<TTreeNode*> Headings() {
        std::vector<TTreeNode*> H;
        for (TTreeNode* Node = Form->TreeView2->Items()->GetFirstNode(); Node; Node = Node->getNextSibling())
            H.push_back(Node);
        return H;
    }
    // A list or an entry below Parent, its record made of the fields; the tree owns the record.
    TTreeNode* Add(TTreeNode* Parent, const std::string& Name, const std::string& Desc, const std::string& Path,
                   const std::string& Type) {
        return Form->TreeView2->Items()->AddChildObject(Parent, Name + " - " + Desc, new TORRec{Name, Path, Desc, Type});
    }
};
