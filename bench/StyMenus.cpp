// Opening a styled drop-down of 30 items (side bar, gradient background, gradient selection)
// and moving the highlight over every item with the Down key, against a QMenu of 30 actions
// shown and highlighted item by item. Goal: at most twice the QMenu's time. The framework's
// plain popup menu (the system look, same items, same keys) is timed too, to tell the styled
// drawing's share from the menu layer's. The three are timed in turns, after a warm-up, over 11
// rounds; min, median and max of each and the ratios of the medians are printed.
#include "BenchSupport.h"
#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "platform/win/Window.h"
#include "styled/StyMenus.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QRegion>
#include <QMenu>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int ItemCount = 30;
const int Rounds = BenchSupport::Size(11, 3);

void BM_StyledDropDownAgainstQMenu(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    TStyPopupMenu Popup(nullptr);
    for (int I = 0; I < ItemCount; ++I) {
        auto* Item = new TMenuItem(&Popup);
        Item->SetCaption("Menu item number " + std::to_string(I + 1));
        Popup.Items()->Add(Item);
    }
    TCustomStyMenuStyler* S = Popup.CurrentStyler();
    S->SideBar()->SetVisible(true);
    S->SideBar()->SetVisibleIn(StyMenus::viFirstLevel);
    S->SideBar()->SetCaption("Lumivex");
    S->Background()->SetColorTo(0xE0C0A0);
    S->SelectedItem()->SetColor(0xC2EEFF);
    S->SelectedItem()->SetColorTo(0x6FC0FF);

    TPopupMenu Framework(nullptr);
    for (int I = 0; I < ItemCount; ++I) {
        auto* Item = new TMenuItem(&Framework);
        Item->SetCaption("Menu item number " + std::to_string(I + 1));
        Framework.Items()->Add(Item);
    }

    QMenu Plain;
    for (int I = 0; I < ItemCount; ++I) Plain.addAction(QString("Menu item number %1").arg(I + 1));

    // Pops the menu up, moves the highlight down over every item, closes it.
    auto Walk = [](TPopupMenu& Menu) {
        return [&Menu] {
            QTimer::singleShot(0, [] {
                for (int I = 0; I < ItemCount; ++I) {
                    TMessage Key{WM_KEYDOWN, VK_DOWN, 0, 0};
                    MessageQueueHook(0, Key);
                }
                EndMenu();
            });
            Menu.Popup(200, 100);
            QApplication::processEvents();
        };
    };
    const auto Ours = Walk(Popup);
    const auto Unstyled = Walk(Framework);
    // A popup under the offscreen platform is never exposed, so repaint() paints nothing: the
    // QMenu paints into an image of its size, its whole face at the opening and, at each move,
    // the two items whose highlight changed (what an exposed QMenu repaints), as ours paints
    // its window's surface.
    QImage Face;
    auto Theirs = [&] {
        Plain.popup(QPoint(200, 100));
        if (Face.size() != Plain.size()) Face = QImage(Plain.size(), QImage::Format_ARGB32_Premultiplied);
        Plain.render(&Face);
        QAction* Before = nullptr;
        for (QAction* Action : Plain.actions()) {
            Plain.setActiveAction(Action);
            QRegion Changed(Plain.actionGeometry(Action));
            if (Before) Changed += Plain.actionGeometry(Before);
            Plain.render(&Face, QPoint(), Changed);
            Before = Action;
        }
        Plain.hide();
        QApplication::processEvents();
    };
    for (auto _ : State) {
        for (int I = 0; I < 2; ++I) {  // warm-up
            Ours();
            Unstyled();
            Theirs();
        }
        std::vector<double> OurTimes, UnstyledTimes, TheirTimes;
        for (int I = 0; I < Rounds; ++I) {
            OurTimes.push_back(BenchSupport::TimeMs(Ours));
            UnstyledTimes.push_back(BenchSupport::TimeMs(Unstyled));
            TheirTimes.push_back(BenchSupport::TimeMs(Theirs));
        }
        const double Styled = BenchSupport::PrintTimes("styled drop-down", OurTimes);
        const double Framework = BenchSupport::PrintTimes("framework drop-down", UnstyledTimes);
        const double Ratio = Styled / BenchSupport::PrintTimes("QMenu", TheirTimes);
        std::printf("styled / framework's plain drop-down (medians) %.3f\n", Styled / Framework);
        BenchSupport::PrintGoal("styled / QMenu (medians)", Ratio, 2);
        State.counters["Ratio"] = Ratio;
    }
}
BENCHMARK(BM_StyledDropDownAgainstQMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
