// Receivers for the styler's broadcast: a custom control that records the codes it is given
// and may run an action of the test's while it updates.
#pragma once

#include "toolbars/StyToolBarStyleReceiver.h"
#include "ui/WinControl.h"

#include <functional>
#include <vector>

class TRecordingReceiver : public TCustomControl, public IStylerReceiver {
public:
    explicit TRecordingReceiver(TComponent* AOwner = nullptr) : TCustomControl(AOwner) {}
    void UpdateStyle(StyToolBar::TStylerChangeKind Kind) override {
        Kinds.push_back(Kind);
        if (OnUpdate) OnUpdate();
    }
    std::vector<StyToolBar::TStylerChangeKind> Kinds;
    std::function<void()> OnUpdate;
};

// A receiver that is not a custom control: the broadcast passes it by.
class TWindowedReceiver : public TWinControl, public IStylerReceiver {
public:
    explicit TWindowedReceiver(TComponent* AOwner = nullptr) : TWinControl(AOwner) {}
    void UpdateStyle(StyToolBar::TStylerChangeKind Kind) override { Kinds.push_back(Kind); }
    std::vector<StyToolBar::TStylerChangeKind> Kinds;
};
