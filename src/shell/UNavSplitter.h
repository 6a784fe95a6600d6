// TNavPane: a group used as one pane of a splitter, with a lowered frame by default.
#pragma once

#include "shell/UNavFrame.h"

class TNavPane : public TNavGroup {
public:
    explicit TNavPane(TComponent* AOwner);
    const char* ClassName() const override { return "TNavPane"; }

    int MinSize() const { return FMinSize; }
    void SetMinSize(int Value) { FMinSize = Value; }
    int Index() const { return FIndex; }
    void SetIndex(int Value) { FIndex = Value; }

private:
    int FMinSize = 20;
    int FIndex = 0;
};
