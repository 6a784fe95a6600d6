// The main form with its organizer kept in a temporary user folder, message boxes answered by
// the test, and helpers to write and read the two files and to describe the tree.
#pragma once

#include "../app/MainFormSupport.h"

#include "collections/ORRec.h"
#include "collections/OrganizerFeature.h"
#include "collections/OrganizerTree.h"
#include "ui/ComCtrls.h"
#include "ui/MessageDialogs.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct OrganizerFixture : ::testing::Test {
    TMainFormFixture F;
    TLumivex1* Form = F.Form.get();
    QTemporaryDir Home;
    std::vector<TMessageBoxRequest> Boxes;
    int Answer = IDYES;

    void SetUp() override {
        Form->UserFolder = Home.path().toStdString();
        Form->FillExtTables();
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return Answer;
        });
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }

    std::string PathOf(const std::string& Name) const {
        return Home.filePath(QString::fromStdString(Name)).toStdString();
    }
    void Write(const std::string& Name, const std::string& Bytes) const {
        std::ofstream(PathOf(Name), std::ios::binary) << Bytes;
    }
    std::string Read(const std::string& Name) const {
        std::ifstream In(PathOf(Name), std::ios::binary);
        std::ostringstream Out;
        Out << In.rdbuf();
        return Out.str();
    }
    // A small picture file of the given size (format from the extension).
    std::string Picture(const std::string& Name, int Width = 16, int Height = 16) const {
        QImage Image(Width, Height, QImage::Format_RGB32);
        Image.fill(Qt::blue);
        EXPECT_TRUE(Image.save(QString::fromStdString(PathOf(Name))));
        return PathOf(Name);
    }
    // Loads the two files as the start does.
    bool Load(const std::string& Lists, const std::string& Entries) {
        Write("Organizer.Ini", Lists);
        Write("OrganizerD.Ini", Entries);
        return OrganizerOf(*Form).LoadOrganizer();
    }

    TTreeNode* Heading(int Index) const { return OrganizerTree::Heading(Form->TreeView2, Index); }
    TTreeNode* List(int HeadingIndex, int Index) const { return Heading(HeadingIndex)->Item(Index); }
    static const TORRec& Rec(const TTreeNode* Node) { return *OrganizerTree::Rec(Node); }
    void Select(TTreeNode* Node) { Form->TreeView2->SetSelected(Node); }

    // The tree as "A:list[entry,entry] V:... M:...", each node by its record's name.
    std::string Shape() const {
        std::string S;
        for (int H = 0; H < 3; ++H) {
            S += std::string(H ? " " : "") + "AVM"[H] + ":";
            for (TTreeNode* L = Heading(H)->getFirstChild(); L; L = L->getNextSibling()) {
                S += Rec(L).ORName + "[";
                for (TTreeNode* E = L->getFirstChild(); E; E = E->getNextSibling())
                    S += Rec(E).ORName + (E->getNextSibling() ? "," : "");
                S += "]";
            }
        }
        return S;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> T;
        for (const TMessageBoxRequest& B : Boxes)
            T.push_back(B.Text);
        return T;
    }
};
