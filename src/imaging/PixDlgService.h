// TPixDlgService: initialises the imaging dialogs for the program (InitDialogs) and frees them
// (FreeDialogs), and gives them their font (DialogsFont). One instance may exist at a time.
// Failures below 100 always raise EPixDlgServiceError.
#pragma once

#include "ui/Component.h"

#include <cstdint>
#include <memory>
#include <string>

class TFont;

class TPixDlgService : public TComponent {
public:
    // Raises EInvalidOperation while another instance exists.
    explicit TPixDlgService(TComponent* AOwner);
    ~TPixDlgService() override;
    const char* ClassName() const override { return "TPixDlgService"; }

    int32_t InitDialogs(int32_t Flags);
    int32_t FreeDialogs();
    TFont* DialogsFont() const { return FDialogsFont.get(); }
    // Copies Value and makes it the dialogs' font.
    void SetDialogsFont(TFont* Value);
    int32_t LastError() const { return FLastError; }

private:
    int32_t ReportError(const std::string& Operation, int32_t Code);
    int32_t FLastError = 1;
    std::unique_ptr<TFont> FDialogsFont;
};
