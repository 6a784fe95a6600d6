// Glow buttons on a shown form, with their protected key handlers reachable.
#pragma once

#include "styled/StyGlowButton.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowSurface.h"
#include "ui/Forms.h"

#include <QImage>

#include <memory>

class TTestGlowButton : public TStyGlowButton {
public:
    using TStyGlowButton::TStyGlowButton;
    using TStyCustomGlowButton::CurrentColors;
    using TStyCustomGlowButton::PaintInputs;

    // The mouse helpers send window messages, so a press takes the same path through the button as
    // a real one.
    void Press(int X = 10, int Y = 10) { Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y)); }
    void Release(int X = 10, int Y = 10) { Perform(WM_LBUTTONUP, 0, MAKELPARAM(X, Y)); }
    void ClickAt(int X = 10, int Y = 10) {
        Press(X, Y);
        Release(X, Y);
    }
    // Char is 0 for keys that produce no character; KeyPress is then left out.
    void Key(WORD VK, char Char) {
        KeyDown(VK, {});
        if (Char) KeyPress(Char);
        KeyUp(VK, {});
    }
};

struct TGlowForm {
    // Owns both buttons, so A and B are valid only while it lives.
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TTestGlowButton* A = nullptr;
    TTestGlowButton* B = nullptr;
    int ClicksA = 0;
    TGlowForm() {
        Form->SetBounds(0, 0, 400, 300);
        A = Make(10, 10);
        B = Make(150, 10);
        // The handler keeps a pointer to this object, which must therefore not be moved.
        A->OnClick = [this](TObject*) { ++ClicksA; };
        Form->Show();
    }
    TTestGlowButton* Make(int X, int Y) {
        auto* Button = new TTestGlowButton(Form.get());
        Button->SetParent(Form.get());
        Button->SetBounds(X, Y, 100, 41);
        return Button;
    }
    // The button painted afresh, as 0xRRGGBB pixels of its window surface.
    static QImage Painted(TTestGlowButton* Button) {
        // Repainting first makes the surface current. The copy keeps its pixels when the button is
        // painted again.
        Button->Repaint();
        return GetWindowSurface(Button->Handle())->copy(0, 0, Button->Width(), Button->Height());
    }
};
