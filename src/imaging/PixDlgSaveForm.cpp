/*
 * Builds the save options under the file lists and keeps the file name, format, depth and quality
 * consistent with each other. Choosing a format refills the depths through FormatChanged and then
 * rewrites the name's extension; typing an extension goes the other way through
 * FollowTypedExtension and leaves the name alone. FormatCombo's items stand in the order of
 * PixSaveFormats and DepthCombo's in the order of FDepths, so an item index is also an index into
 * those lists. The quality factor is held in FQFactor, apart from the spin edit that shows it.
 */
#include "imaging/PixDlgSaveForm.h"

#include "imaging/PixDlgSaveFormats.h"
#include "platform/pix/PixFile.h"
#include "platform/pix/PixFormatTable.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "ui/MessageDialogs.h"
#include "ui/Spin.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"

#include <algorithm>

TPixDlgSaveForm::TPixDlgSaveForm(TComponent* AOwner, const std::string& Caption, bool ShowHelp)
    : TPixDlgFileForm(AOwner, Caption, ShowHelp) {
    BeginLoading();
    TypeLabel->SetVisible(false);
    FilterCombo->SetVisible(false);
    PixDlgPlaceLabel(this, RowTop(1), "&Format:");
    FormatCombo = PixDlgPlace<TComboBox>(this, 90, RowTop(1), 286, 22);
    FormatCombo->SetStyle(csDropDownList);
    for (const TPixSaveFormat& F : PixSaveFormats()) FormatCombo->Items()->Add(F.Caption);
    FormatCombo->OnChange = [this](TObject*) {
        // BitsPerPixel() is read before FormatChanged empties the depth list, so the depth chosen
        // so far is carried over as the one wanted.
        FormatChanged(BitsPerPixel());
        GiveNameFormatExtension();
    };
    PixDlgPlaceLabel(this, RowTop(2), "&Bits per pixel:");
    DepthCombo = PixDlgPlace<TComboBox>(this, 90, RowTop(2), 120, 22);
    DepthCombo->SetStyle(csDropDownList);
    PixDlgPlaceLabel(this, RowTop(3), "&Quality:");
    QualitySpin = PixDlgPlace<TSpinEdit>(this, 90, RowTop(3), 120, 22);
    QualitySpin->SetMinValue(1);
    QualitySpin->SetMaxValue(100);
    QualitySpin->OnChange = [this](TObject*) {
        // While the quality is disabled a change of the spin edit leaves the factor as it was.
        if (QualityEnabled()) FQFactor = PixQFactorOfQuality(QualitySpin->Value());
    };
    PixDlgPlaceLabel(this, RowTop(4), "&Page:");
    PageSpin = PixDlgPlace<TSpinEdit>(this, 90, RowTop(4), 120, 22);
    PageSpin->SetMinValue(1);
    PageSpin->SetMaxValue(65535);
    PlaceBottom(5);
    FileNameEdit->OnChange = [this](TObject*) { FollowTypedExtension(); };
    EndLoading();
    // Comes last because it needs the controls made above: it selects in FormatCombo, fills
    // DepthCombo and enables or disables QualitySpin.
    SetFormat(FILE_JPEG, 24);
}

void TPixDlgSaveForm::SetFormat(int32_t Format, int32_t BitsPerPixel) {
    const auto& Formats = PixSaveFormats();
    // Stays 0, the first format, when the loop finds no match.
    int Index = 0;
    for (size_t I = 0; I < Formats.size(); ++I)
        if (Formats[I].Format == Format) Index = static_cast<int>(I);
    FormatCombo->SetItemIndex(Index);
    FormatChanged(BitsPerPixel);
    GiveNameFormatExtension();
}

int32_t TPixDlgSaveForm::Format() const {
    const int I = FormatCombo->ItemIndex();
    return I < 0 ? 0 : PixSaveFormats()[static_cast<size_t>(I)].Format;
}

std::string TPixDlgSaveForm::TypedExtension() const {
    // Taking the file name first keeps a dot in a folder name from counting as an extension. A
    // lone dot at the end ("scan.") gives an empty result, the same as no extension.
    std::string Ext = UpperCase(ExtractFileExt(ExtractFileName(FileNameEdit->Text())));
    return Ext.empty() ? Ext : Ext.substr(1);
}

std::string TPixDlgSaveForm::SaveFileName() const {
    const std::string Name = FileName();
    const TPixSaveFormat* Entry = PixSaveFormatOf(Format());
    if (Name.empty() || !Entry || !TypedExtension().empty()) return Name;
    // With the extension "tif", both "holiday" and "holiday." become "holiday.tif"; a dot already
    // there is not doubled.
    return Name + (Name.back() == '.' ? "" : ".") + Entry->Extension;
}

bool TPixDlgSaveForm::AcceptsName() {
    const std::string Ext = TypedExtension();
    const TPixExtension* Typed = PixExtensionOf(Ext);
    // No extension is fine, since SaveFileName adds one. An extension the table knows still has to
    // belong to a format that is offered for saving.
    if (Ext.empty() || (Typed && PixSaveFormatOf(Typed->Code))) return true;
    // Any other extension is refused, never given a second one behind it: the name says what
    // the file is, and the user chooses.
    std::string Writes;
    // Several formats can share one extension, as the TIFF variants do. Each extension is named
    // once in the message, with the caption of the first format that uses it.
    std::vector<std::string> Listed;
    for (const TPixSaveFormat& F : PixSaveFormats()) {
        if (std::find(Listed.begin(), Listed.end(), F.Extension) != Listed.end()) continue;
        Listed.push_back(F.Extension);
        Writes += (Writes.empty() ? "" : ", ") + F.Caption + " (." + F.Extension + ")";
    }
    const TPixSaveFormat* Entry = PixSaveFormatOf(Format());
    MessageDlg("Pictures cannot be written as " + Ext + " files, only as " + Writes +
                   ".\nGive the name the extension of one of them" +
                   (Entry ? " (\"." + Entry->Extension + "\" for " + Entry->Caption + ", the format chosen)."
                          : std::string(".")),
               mtError, {mbOK});
    return false;
}

void TPixDlgSaveForm::FollowTypedExtension() {
    const TPixExtension* Typed = PixExtensionOf(TypedExtension());
    // Unknown extensions, which include those half typed, and formats not offered leave the choice
    // as it is.
    if (!Typed || !PixSaveFormatOf(Typed->Code) || Typed->Code == Format()) return;
    // An extension the chosen format is also saved with keeps it ("tif" for TIFF (LZW)).
    if (const TPixFormat* Chosen = PixFormatOf(Format()); Chosen && PixOwnExtension(*Chosen).Code == Typed->Code) return;
    const auto& Formats = PixSaveFormats();
    // Always finds an entry, because PixSaveFormatOf has just found the same code in the same
    // list.
    const auto It = std::find_if(Formats.begin(), Formats.end(),
                                 [Typed](const TPixSaveFormat& F) { return F.Format == Typed->Code; });
    FormatCombo->SetItemIndex(static_cast<int>(It - Formats.begin()));
    // GiveNameFormatExtension is left out on purpose of this path: it would rewrite the name while
    // the user is typing it.
    FormatChanged(BitsPerPixel());
}

int32_t TPixDlgSaveForm::BitsPerPixel() const {
    const int I = DepthCombo->ItemIndex();
    // 0 stands for no depth chosen; the index is checked against FDepths before it is used.
    return I < 0 || I >= static_cast<int>(FDepths.size()) ? 0 : FDepths[static_cast<size_t>(I)];
}

void TPixDlgSaveForm::FormatChanged(int32_t WantedBitsPerPixel) {
    const TPixSaveFormat* Entry = PixSaveFormatOf(Format());
    FDepths = Pix_SaveBitsPerPixelList(Format());
    DepthCombo->Clear();
    for (int32_t D : FDepths) DepthCombo->Items()->Add(std::to_string(D));
    // Chosen is looked up in FDepths to get its position in the combo box. If 32 is wanted and the
    // format has 1, 8 and 24, Chosen is 24 and the index 2.
    const int32_t Chosen = PixSaveDepthFor(Format(), WantedBitsPerPixel);
    DepthCombo->SetItemIndex(static_cast<int>(std::find(FDepths.begin(), FDepths.end(), Chosen) - FDepths.begin()));
    QualitySpin->SetEnabled(Entry && Entry->Quality);
}

void TPixDlgSaveForm::GiveNameFormatExtension() {
    const TPixSaveFormat* Entry = PixSaveFormatOf(Format());
    const std::string Name = FileNameEdit->Text();
    // An empty name stays empty rather than becoming a bare extension. The new extension belongs
    // to the chosen format, so FollowTypedExtension finds nothing to change if the edit reports
    // this text as a change.
    if (Entry && !Name.empty()) FileNameEdit->SetText(ChangeFileExt(Name, "." + Entry->Extension));
}

void TPixDlgSaveForm::SetQFactor(int32_t QFactor) {
    // Must come before the assignment below: a change of the spin edit runs its OnChange, which
    // stores a factor worked out from the quality shown.
    QualitySpin->SetValue(PixQualityOfQFactor(QFactor));
    FQFactor = QFactor;  // kept as given (a factor outside 0 … 99 shows as 75) until the user moves it
}

bool TPixDlgSaveForm::QualityEnabled() const { return QualitySpin->Enabled(); }

// The user sees pages counted from 1, so page 0 is shown as 1. The spin edit's range of 1 to 65535
// makes PageNumber 0 to 65534.
void TPixDlgSaveForm::SetPageNumber(int32_t Page) { PageSpin->SetValue(Page + 1); }

int32_t TPixDlgSaveForm::PageNumber() const { return PageSpin->Value() - 1; }
