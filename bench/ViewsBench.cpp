// Filling, showing and painting the list view (report style, 10 000 rows of 5 columns) and the
// tree view (100 parents of 99 children, the first expanded), each against a plain
// QStandardItemModel-based QTreeView filled with the same data, in a window of the same size,
// in the same run. One run makes, fills, paints and destroys its view. The two sides run in turn
// after a warm-up of each, 9 times (once in the quick mode, on 100 items); min / median / max of
// both and the ratio of the medians are printed (goal: at most 2 x).
#include "BenchSupport.h"
#include "ui/ComCtrlsListView.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <string>

namespace {

const int ItemCount = BenchSupport::Size(10000, 100);
constexpr int Columns = 5;
const int TreeParents = BenchSupport::Size(100, 10); // each with 99 children: 10 000 nodes
const int Repetitions = BenchSupport::Size(9, 1);
constexpr double Goal = 2;

std::string Cell(int Row, int Col) {
    return "Item " + std::to_string(Row) + " col " + std::to_string(Col);
}

// Shows the widget and paints it once.
void ShowAndPaint(QWidget* W) {
    W->resize(400, 300);
    W->show();
    benchmark::DoNotOptimize(W->grab());
}

// A new View filling the client area of Form, which takes the size of the plain side's window.
template <class TView>
TView* NewClientView(TForm& Form) {
    Form.SetBounds(0, 0, 420, 320);
    auto* View = new TView(&Form);
    View->SetParent(&Form);
    View->SetAlign(alClient);
    return View;
}

void OurList() {
    TForm Form(nullptr);
    auto* List = NewClientView<TListView>(Form);
    List->SetViewStyle(vsReport);
    for (int C = 0; C < Columns; ++C)
        List->Columns()->Add()->SetCaption("Column " + std::to_string(C));
    List->Items()->BeginUpdate();
    for (int R = 0; R < ItemCount; ++R) {
        TListItem* It = List->Items()->Add();
        It->SetCaption(Cell(R, 0));
        for (int C = 1; C < Columns; ++C)
            It->SubItems()->Add(Cell(R, C));
    }
    List->Items()->EndUpdate();
    Form.Show();
    ShowAndPaint(List->Widget());
}

void PlainList() {
    QTreeView View;
    View.setRootIsDecorated(false);
    View.setUniformRowHeights(true);
    auto* Model = new QStandardItemModel(0, Columns, &View);
    for (int R = 0; R < ItemCount; ++R) {
        QList<QStandardItem*> Row;
        for (int C = 0; C < Columns; ++C)
            Row.append(new QStandardItem(QString::fromStdString(Cell(R, C))));
        Model->appendRow(Row);
    }
    View.setModel(Model);
    ShowAndPaint(&View);
}

void OurTree() {
    TForm Form(nullptr);
    auto* Tree = NewClientView<TTreeView>(Form);
    Tree->Items()->BeginUpdate();
    for (int P = 0; P < TreeParents; ++P) {
        TTreeNode* Parent = Tree->Items()->Add(nullptr, Cell(P, 0));
        for (int C = 1; C < ItemCount / TreeParents; ++C)
            Tree->Items()->AddChild(Parent, Cell(P, C));
    }
    Tree->Items()->GetFirstNode()->Expand(false);
    Tree->Items()->EndUpdate();
    Form.Show();
    ShowAndPaint(Tree->Widget());
}

void PlainTree() {
    QTreeView View;
    View.setHeaderHidden(true);
    View.setUniformRowHeights(true);
    auto* Model = new QStandardItemModel(&View);
    for (int P = 0; P < TreeParents; ++P) {
        auto* Parent = new QStandardItem(QString::fromStdString(Cell(P, 0)));
        for (int C = 1; C < ItemCount / TreeParents; ++C)
            Parent->appendRow(new QStandardItem(QString::fromStdString(Cell(P, C))));
        Model->appendRow(Parent);
    }
    View.setModel(Model);
    View.expand(Model->index(0, 0));
    ShowAndPaint(&View);
}

// Delivers what one side's view left queued, so that the next run does not pay for it.
void FlushEvents() { QApplication::processEvents(); }

void BM_ListViewAgainstQTreeView(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    for (auto _ : State)
        BenchSupport::CompareWork(State, "list view", "QStandardItemModel list", Goal, Repetitions, OurList, PlainList,
                                  FlushEvents);
}
BENCHMARK(BM_ListViewAgainstQTreeView)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TreeViewAgainstQTreeView(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    for (auto _ : State)
        BenchSupport::CompareWork(State, "tree view", "QStandardItemModel tree", Goal, Repetitions, OurTree, PlainTree,
                                  FlushEvents);
}
BENCHMARK(BM_TreeViewAgainstQTreeView)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
