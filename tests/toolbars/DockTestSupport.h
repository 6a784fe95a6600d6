// A headless dock panel with toolbars of chosen sizes: each toolbar holds one plain control, so
// its length is the grip (9) + the control + the right handle (14).
#pragma once

#include "toolbars/StyDockPanel.h"
#include "toolbars/StyDockRows.h"
#include "toolbars/StyToolBar.h"
#include "rtl/Exceptions.h"
#include "ui/Control.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>

class TBox : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
};

inline constexpr int ToolBarExtra = 9 + 14;

class DockTest : public ::testing::Test {
protected:
    // Owns everything; freed last created first.
    std::unique_ptr<TComponent> Root = std::make_unique<TComponent>(nullptr);

    TStyDockPanel* MakePanel(TDockAlign Align = daTop, int Width = 400, int Height = 200) {
        auto* P = new TStyDockPanel(Root.get());
        P->SetBounds(0, 0, Width, Height);
        P->SetDockAlign(Align);
        P->HandleNeeded();
        return P;
    }
    // A toolbar with one control Length - 23 long and Thickness - 4 across (at least 26 thick).
    TStyToolBar* MakeToolBar(int Length = 100, int Thickness = 26, TDockAlign Position = daTop) {
        auto* T = new TStyToolBar(Root.get());
        auto* B = new TBox(Root.get());
        if (IsHorizontalDock(Position)) B->SetBounds(1, 1, Length - ToolBarExtra, Thickness - 4);
        else B->SetBounds(1, 1, Thickness - 4, Length - ToolBarExtra);
        B->SetParent(T);
        return T;
    }
    static TRowCollectionItem* Row(TStyDockPanel* P, int I) { return P->Rows()->Items(I); }
};

// A painted pixel as a TColor.
inline TColor At(const QImage& Image, int X, int Y) {
    const QRgb P = Image.pixel(X, Y);
    return static_cast<TColor>(qRed(P) | (qGreen(P) << 8) | (qBlue(P) << 16));
}

// The message of the Exception that Body raises ("" when it raises none).
template <class F>
std::string RaisedMessage(F&& Body) {
    try {
        Body();
    } catch (const Exception& E) {
        return E.Message();
    }
    return "";
}
