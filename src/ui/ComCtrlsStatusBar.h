// TStatusBar: a bar along the bottom of a form, painted by the control, showing either its
// Panels (each with Text, Width, Alignment and a bevel) left to right or, with SimplePanel,
// one text across the whole bar; SizeGrip draws the sizing grip at the right end.
#pragma once

#include "ui/WinControl.h"

#include <memory>
#include <string>
#include <vector>

class TStatusBar;

enum TStatusPanelBevel : uint8_t { pbNone, pbLowered, pbRaised };

class TStatusPanel : public TPersistent {
public:
    TStatusPanel(TStatusBar& ABar) : FBar(ABar) {}
    const char* ClassName() const override { return "TStatusPanel"; }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel Value);
    int Index() const;

private:
    void Changed();
    TStatusBar& FBar;
    std::string FText;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    TStatusPanelBevel FBevel = pbLowered;
};

class TStatusPanels : public TPersistent {
public:
    explicit TStatusPanels(TStatusBar& ABar) : FBar(ABar) {}
    const char* ClassName() const override { return "TStatusPanels"; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EListError for an index outside the list.
    TStatusPanel* Items(int Index) const;
    TStatusPanel* operator[](int Index) const { return Items(Index); }
    TStatusPanel* Add();
    void Delete(int Index);
    void Clear();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

private:
    friend class TStatusPanel;
    void Changed();
    TStatusBar& FBar;
    std::vector<std::unique_ptr<TStatusPanel>> FItems;
    int FUpdateCount = 0;
};

class TStatusBar : public TCustomControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;
    const char* ClassName() const override { return "TStatusBar"; }
    TStatusPanels* Panels() const { return FPanels.get(); }
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& Value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    // The rectangle of panel Index in client coordinates: panels follow each other with their
    // widths; the last one reaches the right end (before the grip). In a bar too narrow for them
    // all the last one keeps its width, and the panels before it are cut where it begins.
    TRect PanelRect(int Index) const;

protected:
    void Paint() override;

private:
    friend class TStatusPanels;
    std::unique_ptr<TStatusPanels> FPanels;
    bool FSimplePanel = false;
    std::string FSimpleText;
    bool FSizeGrip = true;
};
