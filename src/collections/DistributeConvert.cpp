// Converting the distribution list's pictures to another format and colour depth: the choices
// are checked and the questions asked here, on the main thread; the pictures are converted by a
// TConvertRun, which shows each picture in Image6 while it works and the outcome when done.
#include "app/Globals.h"
#include "app/LumivexM.h"

#include "collections/DistributeConvertNames.h"
#include "collections/DistributeConvertRun.h"
#include "collections/DistributionFeature.h"
#include "collections/DistributionRules.h"
#include "collections/OutcomeLines.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "rtl/FileKind.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/MessageDialogs.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrls.h"

#include <sys/stat.h>
#include <optional>
#include <unordered_map>

namespace {

// True when Target exists and is not Source itself (which the run leaves out without asking).
bool OtherFileExists(const TConvertJob& Job) {
    struct stat S {
    }, T{};
    if (::stat(Job.Target.c_str(), &T) != 0) return false;
    // A source that cannot be read by stat counts as another file, so the question about replacing
    // is still asked. Device and inode are compared, not paths, so a source reached under a second
    // name, such as through a link, is recognised as itself.
    return ::stat(Job.Source.c_str(), &S) != 0 || S.st_dev != T.st_dev || S.st_ino != T.st_ino;
}

// The formats the page offers.
std::vector<TConvertFormat> OfferedFormats(const TLumivex1& Form) {
    // The list is worked out afresh on each call. Callers use a combo box index to pick from it,
    // so its order must match the one FillConvertLists showed.
    return ConvertFormats([&Form](const std::string& Ext) { return Form.SetFileType(Ext); });
}

} // namespace

void TDistributionFeature::FillConvertLists() {
    Form.CMBCNVTYPE->SetStyle(csDropDownList);
    Form.CMBCNVBIT->SetStyle(csDropDownList);
    Form.CMBCNVTYPE->Items()->Clear();
    for (const TConvertFormat& F : OfferedFormats(Form))
        Form.CMBCNVTYPE->Items()->Add(F.Text);
    Form.CMBCNVTYPE->SetItemIndex(0);
    // Each format has its own depths, so a change of format refills the depth list.
    Form.CMBCNVTYPE->OnChange = [this](TObject*) { FillConvertDepths(); };
    // With no depth selected, the call below falls back to the text "24 Bits" as the one to look
    // for.
    Form.CMBCNVBIT->SetItemIndex(-1);
    FillConvertDepths();
}

// Turns the format box's selection back into a format code; no selection gives an empty list,
// which FillConvertDepths shows as an empty depth box.
std::vector<TConvertDepth> TDistributionFeature::ChosenFormatDepths() const {
    const std::vector<TConvertFormat> Formats = OfferedFormats(Form);
    const int Index = Form.CMBCNVTYPE->ItemIndex();
    if (Index < 0 || Index >= static_cast<int>(Formats.size())) return {};
    return ConvertDepthsFor(Form.SetFileType(Formats[Index].Ext));
}

void TDistributionFeature::FillConvertDepths() {
    // The depth chosen stays when the format has it; otherwise 24 bits, or the deepest it has.
    TStrings* Items = Form.CMBCNVBIT->Items();
    const int Index = Form.CMBCNVBIT->ItemIndex();
    // The text is copied before Clear empties the list. Depths are matched by text because the
    // same depth can sit at another index under another format.
    const std::string Chosen = Index >= 0 && Index < Items->Count() ? Items->Strings(Index) : "24 Bits";
    const std::vector<TConvertDepth> Depths = ChosenFormatDepths();
    Items->Clear();
    // Entry 0 is the deepest, since ConvertDepthsFor lists deepest first. With "8 Bits" chosen and
    // 24, 8 and 4 on offer, Keep ends as 1; with only 32 and 24 on offer it stays 0, which is 32
    // bits.
    int Keep = Depths.empty() ? -1 : 0;
    for (size_t I = 0; I < Depths.size(); ++I) {
        Items->Add(Depths[I].Text);
        if (Chosen == Depths[I].Text) Keep = static_cast<int>(I);
    }
    Form.CMBCNVBIT->SetItemIndex(Keep);
}

void TDistributionFeature::ShowConvertZipStatus(const std::string& Text) {
    Form.DSLabel4->SetCaption(Text);
    Form.DSLabel4->SetVisible(true);
}

void TDistributionFeature::StopConversion() {
    // This only asks: the worker looks at the request between pictures, so the one in hand is
    // finished first. The run's object stays, and its end still arrives through ConversionEnded.
    if (ConvertRun) ConvertRun->Terminate();
}

std::optional<TConvertChoice> TDistributionFeature::CheckConvertChoice() {
    const std::vector<TConvertFormat> Formats = OfferedFormats(Form);
    const std::vector<TConvertDepth> Depths = ChosenFormatDepths();
    const int FormatIndex = Form.CMBCNVTYPE->ItemIndex();
    const int DepthIndex = Form.CMBCNVBIT->ItemIndex();
    // Both indexes are checked against the freshly built lists, because -1 (nothing selected) or
    // an index past the end would read outside the vectors below.
    if (FormatIndex < 0 || FormatIndex >= static_cast<int>(Formats.size()) || DepthIndex < 0 ||
        DepthIndex >= static_cast<int>(Depths.size())) {
        ShowConvertZipStatus("Convert Unsuccessful");
        Application->MessageBox("Choose the format and the colour depth to convert the pictures to.", "",
                                MB_OK | MB_ICONINFORMATION);
        return std::nullopt;
    }
    const TConvertFormat& Format = Formats[FormatIndex];
    const TConvertTarget Target{Form.SetFileType(Format.Ext), Depths[DepthIndex].Bits, Globals().JpegQuality};
    if (const std::string Why = ConvertProblem(Format.Ext, Target.Format, Target.Bits); !Why.empty()) {
        ShowConvertZipStatus("Convert Unsuccessful");
        Application->MessageBox(Why, "", MB_OK | MB_ICONINFORMATION);
        return std::nullopt;
    }
    // The format is returned by value; its texts point at literals or the format table, so they
    // outlast the local list.
    return TConvertChoice{Format, Target};
}

void TDistributionFeature::ConvertDistribution() {
    if (ConversionRunning()) {
        Application->MessageBox("A conversion is running: wait for it to end, or stop it with Cancel.", "",
                                MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::optional<TConvertChoice> Choice = CheckConvertChoice();
    if (!Choice) return;
    const TConvertFormat& Format = Choice->Format;
    const TConvertTarget& Target = Choice->Target;

    // Each converted copy gets a name of its own: a second source that would take a name the run
    // gives already is left out (a.jpg and a.bmp both make a.PNG).
    TConvertOutcome Before;
    std::vector<TConvertJob> Jobs;
    std::unordered_map<std::string, std::string> Named;
    std::vector<std::string> Refused;
    // Only top-level nodes are visited, each holding a picture's path as its text.
    for (TTreeNode* Node = Form.TreeView3->Items()->GetFirstNode(); Node; Node = Node->getNextSibling()) {
        TConvertJob Job{Trim(Node->Text()), ConvertedName(Node->Text(), Form.DSText1->Text(), Format.Ext)};
        // emplace leaves an existing entry alone, so the first source in list order keeps the name
        // and It->second is that source for the message.
        if (const auto [It, New] = Named.emplace(Job.Target, Job.Source); !New) {
            Before.Skipped.push_back(ExtractFileName(Job.Source) + ": would take the name " +
                                     ExtractFileName(Job.Target) + " of " + ExtractFileName(It->second));
            continue;
        }
        if (std::string Problem = WriteRefusalText(Job.Target); !Problem.empty()) {
            Refused.push_back(std::move(Problem));
            continue;
        }
        Jobs.push_back(std::move(Job));
    }
    // Counted before Jobs is moved away. Refused targets are not part of it: five nodes with one
    // duplicate name and one refusal give 3 + 1 = 4.
    Before.Total = Jobs.size() + Before.Skipped.size();
    // What is no file at a target is refused before any question, and its picture left out.
    if (!Refused.empty()) {
        Application->MessageBox(RefusedTargetsText(Refused), "", MB_OK | MB_ICONWARNING);
        // Zero means that every picture was refused. If some were skipped for their names, the run
        // still starts, even without jobs, and its end reports them.
        if (Before.Total == 0) {
            ShowConvertZipStatus("Convert Unsuccessful");
            return;
        }
    }

    size_t Existing = 0;
    std::string Example;
    for (TConvertJob& Job : Jobs) {
        // Taken before the question is shown, so that the answer holds for the file that was there
        // when the user was asked, not for one put there while the message was open.
        Job.Asked = TWriteEnd(Job.Target).Identity();
        // The count rises only for a target that is another file, and the first such target
        // becomes the example in the message.
        if (OtherFileExists(Job) && Existing++ == 0) Example = Job.Target;
    }
    if (Existing) {
        const int Answer =
            Application->MessageBox(std::to_string(Existing) + " of the converted pictures exist already (" +
                                        Example + (Existing > 1 ? " and others" : "") +
                                        ").\nReplace them? No keeps them and converts the rest.",
                                    "", MB_YESNOCANCEL | MB_ICONQUESTION);
        if (Answer == IDCANCEL) {
            ShowConvertZipStatus("Convert Cancelled");
            return;
        }
        // One answer serves the whole list. Without a question Replace stays false, so a file that
        // turns up at a target later is kept.
        for (TConvertJob& Job : Jobs)
            Job.Replace = Answer == IDYES;
    }

    // Copied out because Before is moved into the run below, while the progress text goes on
    // needing the number.
    const size_t Total = Before.Total;
    // Letting go of the previous run comes first; its destructor clears both events and waits for
    // its thread if it was started.
    ConvertRun.reset();
    ConvertRun = std::make_shared<TConvertRun>(std::move(Jobs), Target, std::move(Before));
    // Both events are set before Start, since the worker may queue its first notice at once. Index
    // counts from 0, so the first of four pictures reads "Converting 1 of 4 Files".
    ConvertRun->OnPicture = [this, Total](size_t Index, const TBitmapHandleRecord& Page) {
        TBitmapHandleRecord Shown = Page;
        Form.Image6->SetPaintSizeMode(smStretch);
        Form.Image6->SetVisible(true);
        Form.Image6->SetBitmap(&Shown);
        ShowConvertZipStatus("Converting " + std::to_string(Index + 1) + " of " + std::to_string(Total) +
                             " Files");
    };
    ConvertRun->OnEnd = [this](const TConvertOutcome& Outcome) { ConversionEnded(Outcome); };
    ShowConvertZipStatus("Converting " + std::to_string(Total) + " Files");
    // Set before the thread starts, and cleared again by ConversionEnded.
    Converting = true;
    ConvertRun->Start();
}

void TDistributionFeature::ConversionEnded(const TConvertOutcome& Outcome) {
    Converting = false;
    const std::string Count = std::to_string(Outcome.Converted);
    // Tested first, because a stopped run may have nothing skipped or failed and would otherwise
    // be reported as a full success. Pictures it never reached appear in neither list.
    if (Outcome.Stopped) {
        ShowConvertZipStatus("Conversion Stopped: " + Count + " of " + std::to_string(Outcome.Total) +
                             " Files Converted");
    } else if (Outcome.Skipped.empty() && Outcome.Failed.empty()) {
        ShowConvertZipStatus("Successfully Converted " + Count + " Files");
        return;
    } else {
        // With a total of 4, 2 converted, 1 skipped and 1 failed, this reads "Converted 2 of 4
        // Files: 1 Kept, 1 Failed".
        ShowConvertZipStatus("Converted " + Count + " of " + std::to_string(Outcome.Total) +
                             " Files: " + std::to_string(Outcome.Skipped.size()) + " Kept, " +
                             std::to_string(Outcome.Failed.size()) + " Failed");
    }
    // Only a stopped run can return here; the full success has returned above.
    if (Outcome.Skipped.empty() && Outcome.Failed.empty()) return;
    // Failures are listed ahead of the pictures left out.
    std::vector<std::string> Lines = Outcome.Failed;
    Lines.insert(Lines.end(), Outcome.Skipped.begin(), Outcome.Skipped.end());
    Application->MessageBox("These pictures were not converted:" + OutcomeLines(Lines), "",
                            MB_OK | MB_ICONWARNING);
}
