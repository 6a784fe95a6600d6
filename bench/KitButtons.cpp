// Repainting a form of 111 speed buttons and 69 push buttons, each with a 16x16 glyph, beside the
// same count of plain QToolButton / QPushButton widgets with icons rendered into an offscreen
// image. Goal: ours cost at most 1.5 times the Qt widgets. The two are timed in turns, after a
// warm-up, over 15 rounds; min, median and max of each and the ratio of the medians are
// printed, with the number of glyph lists the cache keeps (one per glyph size).
#include "BenchSupport.h"
#include "buttons/KitButton.h"
#include "buttons/KitGlyph.h"
#include "buttons/KitSpeedButton.h"
#include "ui/Forms.h"
#include "ui/GraphicsBitmap.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const int SpeedButtons = BenchSupport::Size(111, 11);
const int PushButtons = BenchSupport::Size(69, 7);
const int Rounds = BenchSupport::Size(15, 1);
constexpr int FormWidth = 1000, FormHeight = 700;

// A 16x16 glyph: a coloured square with a darker frame on a fuchsia background.
QImage GlyphImage() {
    QImage I(16, 16, QImage::Format_RGB32);
    I.fill(QColor(255, 0, 255));
    QPainter P(&I);
    P.fillRect(2, 2, 12, 12, QColor(40, 120, 200));
    P.setPen(QColor(10, 40, 90));
    P.drawRect(2, 2, 11, 11);
    return I;
}

// Where button I of a kind goes: rows of speed buttons, then rows of push buttons.
TRect SpeedBounds(int I) { return Bounds(4 + (I % 36) * 27, 4 + (I / 36) * 26, 23, 22); }
TRect PushBounds(int I) { return Bounds(4 + (I % 12) * 80, 120 + (I / 12) * 30, 75, 25); }

struct TKitForm {
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    std::vector<TKitButton*> Pushes;
    TKitForm() {
        Form->SetBounds(0, 0, FormWidth, FormHeight);
        TBitmap Glyph;
        Glyph.LoadFromImage(GlyphImage());
        for (int I = 0; I < SpeedButtons; ++I) {
            auto* B = new TKitSpeedButton(Form.get());
            B->SetParent(Form.get());
            B->SetBoundsRect(SpeedBounds(I));
            B->SetGlyph(&Glyph);
            B->ButtonLayout()->SetOffsetX(1);
        }
        for (int I = 0; I < PushButtons; ++I) {
            auto* B = new TKitButton(Form.get());
            B->SetParent(Form.get());
            B->SetBoundsRect(PushBounds(I));
            B->SetCaption(I % 3 == 0 ? "OK" : I % 3 == 1 ? "Cancel" : "Help");
            B->SetGlyph(&Glyph);
            B->ButtonLayout()->SetSpacing(10);
            Pushes.push_back(B);
        }
        Form->Show();
    }
    void Repaint() {
        Form->Repaint();
        for (TKitButton* B : Pushes) B->Repaint();
    }
};

struct TQtForm {
    QWidget Form;
    QImage Surface{FormWidth, FormHeight, QImage::Format_RGB32};
    TQtForm() {
        Form.resize(FormWidth, FormHeight);
        const QIcon Icon(QPixmap::fromImage(GlyphImage()));
        for (int I = 0; I < SpeedButtons; ++I) {
            auto* B = new QToolButton(&Form);
            const TRect R = SpeedBounds(I);
            B->setGeometry(R.Left, R.Top, R.Width(), R.Height());
            B->setIcon(Icon);
            B->setIconSize(QSize(16, 16));
        }
        for (int I = 0; I < PushButtons; ++I) {
            auto* B = new QPushButton(I % 3 == 0 ? "OK" : I % 3 == 1 ? "Cancel" : "Help", &Form);
            const TRect R = PushBounds(I);
            B->setGeometry(R.Left, R.Top, R.Width(), R.Height());
            B->setIcon(Icon);
            B->setIconSize(QSize(16, 16));
        }
        Form.show();
    }
    void Repaint() { Form.render(&Surface); }
};

void BM_KitButtonsAgainstQtButtons(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    for (auto _ : State) {
        TKitForm Kit;
        TQtForm Qt;
        Kit.Repaint();  // warm-up: the glyph cache's images are built here
        Qt.Repaint();
        std::vector<double> KitTimes, QtTimes;
        for (int I = 0; I < Rounds; ++I) {
            KitTimes.push_back(BenchSupport::TimeMs([&] { Kit.Repaint(); }));
            QtTimes.push_back(BenchSupport::TimeMs([&] { Qt.Repaint(); }));
        }
        const double Ratio = BenchSupport::PrintTimes("Kit speed + push buttons", KitTimes) /
                             BenchSupport::PrintTimes("QToolButton + QPushButton", QtTimes);
        const int Lists = KitGlyphCache() ? KitGlyphCache()->ListCount() : 0;
        std::printf("glyph lists in the cache: %d\n", Lists);
        BenchSupport::PrintGoal("ours / Qt (medians)", Ratio, 1.5);
        State.counters["KitPerQt"] = Ratio;
        State.counters["GlyphLists"] = Lists;
    }
}
BENCHMARK(BM_KitButtonsAgainstQtButtons)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
