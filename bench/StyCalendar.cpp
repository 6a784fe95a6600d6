// Switching the month calendar to the next month and painting it, twelve times over, against
// a QCalendarWidget of the same size doing the same. Goal: at most twice the QCalendarWidget's
// time. The two are timed in turns, after a warm-up, over 11 rounds; min, median and max of
// each and the ratio of the medians are printed.
#include "BenchSupport.h"

#include "rtl/DateTime.h"
#include "styled/StyCalendar.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QCalendarWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Switches = 12;
const int Rounds = BenchSupport::Size(11, 3);

void BM_CalendarMonthSwitchAgainstQCalendarWidget(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 400, 300);
    auto* Calendar = new TStyCalendar(Form.get());
    Calendar->SetParent(Form.get());
    Calendar->SetBounds(0, 0, 180, 180);
    Calendar->SetShowWeeks(true);
    Calendar->SetDateTime(EncodeDate(2008, 1, 15));
    Form->Show();
    QCalendarWidget Theirs;
    Theirs.resize(180, 180);
    Theirs.setSelectedDate(QDate(2008, 1, 15));
    Theirs.show();
    // Both windows exposed, so that a repaint paints.
    QApplication::processEvents();
    auto Ours = [&] {
        for (int I = 0; I < Switches; ++I) {
            Calendar->ChangeMonth(1);
            Calendar->Repaint();
        }
        Calendar->ChangeYear(-1);
    };
    auto Qt = [&] {
        for (int I = 0; I < Switches; ++I) {
            Theirs.showNextMonth();
            Theirs.repaint();
        }
        Theirs.showPreviousYear();
    };
    for (auto _ : State) {
        for (int I = 0; I < 2; ++I) {  // warm-up
            Ours();
            Qt();
        }
        std::vector<double> OurTimes, TheirTimes;
        for (int I = 0; I < Rounds; ++I) {
            OurTimes.push_back(BenchSupport::TimeMs(Ours));
            TheirTimes.push_back(BenchSupport::TimeMs(Qt));
        }
        const double Mine = BenchSupport::PrintTimes("calendar month switches", OurTimes);
        const double Ratio = Mine / BenchSupport::PrintTimes("QCalendarWidget month switches", TheirTimes);
        BenchSupport::PrintGoal("calendar / QCalendarWidget (medians)", Ratio, 2);
        State.counters["Ratio"] = Ratio;
    }
}
BENCHMARK(BM_CalendarMonthSwitchAgainstQCalendarWidget)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
