// The slide show feature of one main form: the Slide Show page's builder (its list, settings and
// file), the preview and its effect choosers, attached to the form by ConnectSlideShow. The page's
// controls are the form's; the show's state is kept here.
#pragma once

#include "app/FormFeature.h"
#include "app/UserStore.h"
#include "ui/Control.h"
#include "ui/Events.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TLumivex1;
struct SlideShowFile;
struct TSlideShowState;

class TSlideShowFeature : public TFormFeature {
public:
    explicit TSlideShowFeature(TLumivex1& AForm);
    ~TSlideShowFeature() override;
    TSlideShowFeature(const TSlideShowFeature&) = delete;
    TSlideShowFeature& operator=(const TSlideShowFeature&) = delete;

    TLumivex1& Form;

    // ---- Slide show builder and its file (SlideShow*.cpp) ----
    // Hands the Slide Show page's builder controls and the Slide Show menu to their handlers.
    void Connect();
    // The builder's defaults, set at the first showing of the form.
    void InitSSVariables();
    // Adds Path to the show's list (auto-add while browsing).
    void AddFiletoSlideShow(const std::string& Path);
    std::string SlideShowToRun;
    std::string SlideShowFileName;
    // A show opened that had lines with no path in it is saved over only after the user agreed.
    TUserStore SlideShowStore{"The slide show"};
    std::string SlidePreviewFile;
    // The paint effect of each pass (1 to 25) for "Select Multiple Effects"; not kept in the file.
    std::array<int32_t, 26> MultiEffects{};
    // The show's settings, the working and the saved copy (SlideShowState.h); a
    // shared_ptr, so that the type is needed only where the settings are used.
    std::shared_ptr<TSlideShowState> SlideShow;
    // The list as a show with the saved settings, and the list filled from a show (the group of
    // each path as the show has it).
    SlideShowFile ListedSlideShow();
    void FillSlideShowList(const SlideShowFile& Show);
    // Sets AudioIndex (both copies) to the "Audio" heading's position; true when that heading is
    // the selected node.
    bool CheckMediaIndex();
    // Copies the working settings to the saved ones.
    void MoveSlideShowWork();
    // The list's commands.
    void SlideNewBtnClick(TObject* Sender);
    void SlideAutoBtnClick(TObject* Sender);
    void SSAddFileBtnClick(TObject* Sender);
    void SSAddAllBtnClick(TObject* Sender);
    void SSDelFileBtnClick(TObject* Sender);
    void SSDelAllBtnClick(TObject* Sender);
    void SSUpBtnClick(TObject* Sender);
    void SSDownBtnClick(TObject* Sender);
    void TreeView1DragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void TreeView1DragDrop(TObject* Sender, TObject* Source, int X, int Y);
    // Adds the files of a drop from another program, telling of those a show cannot hold.
    void AddDroppedFilestoSlideShow(const std::vector<std::string>& Paths);
    // The page's settings.
    void CMBSSTIMEChange(TObject* Sender);
    void CMBSSPASSChange(TObject* Sender);
    void RDEFFECT1Click(TObject* Sender);
    void RDEFFECT2Click(TObject* Sender);
    void CHKOMITClick(TObject* Sender);
    // Shows the saved settings in the page's lists, options, check box, swatches and scroll bars.
    void ShowSlideShowSettings();
    // Saving, opening and running.
    void WriteSlideShow();
    void SlideOpenBtnClick(TObject* Sender);
    void SlideRunBtnClick(TObject* Sender);
    void RunSlideShowonCurrentFolder1Click(TObject* Sender);
    void CreateSlideShow1Click(TObject* Sender);
    // The drop target of the list for files from other programs (kept while the form lives).
    std::shared_ptr<void> SlideShowDropSite;

    // ---- Slide show preview and effect settings (SlidePreview*.cpp) ----
    // Hands the preview picture, the effect and transition choosers and the frame fields to their
    // handlers.
    void ConnectSlidePreview();
    // Loads Path (every page) into the preview Image5 and gives the working effect settings never
    // chosen their start values; false, after telling so, when it cannot be loaded.
    bool OpenImage5(const std::string& Path);
    void SSInitImage();
    // Opens the show's first picture in the preview when it holds none.
    void ChkImage5();
    void SlidePaintBtnClick(TObject* Sender);
    void SlideTranBtnClick(TObject* Sender);
    void SlideViewBtnClick(TObject* Sender);
    // Paints the preview with the working effects, as the show will paint its pictures.
    void SSViewBtn_Click();
    void SlideVwOpenBtnClick(TObject* Sender);
    void Image5DblClick(TObject* Sender);
    // A double click on a picture of the show list makes it the preview picture.
    void TreeView1DblClick(TObject* Sender);
    // Stores Value as the paint effect of passes 1 to 25.
    void SetMultiEffectsArr(int32_t Value);
    // The working settings the show file never holds (one copy: the choosers edit them).
    int32_t PaintDelay = 5;
    bool TransitionTransparency = false;
    uint32_t TransitionTransparentColor = 0;

private:
    // The paint chooser's values from the working settings, and the chosen ones back.
    void PresetPaintChooser();
    void TakePaintChooser();
    // "Select Multiple Effects": one chooser after another fills the passes' effects.
    void ChooseEffectsPerPass();
    // The pass list's passes (2..25), and showing Passes in it (2 for fewer).
    int32_t PassListPasses() const;
    void SetPassList(int32_t Passes);
    // The frame's colour swatches and width bars: hints, ranges and handlers.
    void ConnectSlideFrame();
    void SSTextClick(TObject* Sender);
    void SSScrollChange(TObject* Sender);
};

// Attaches the slide show feature to Form and hands the builder's controls and the Slide Show
// menu to their handlers.
void ConnectSlideShow(TLumivex1& Form);
// Hands the preview and its choosers to their handlers (after ConnectSlideShow).
void ConnectSlidePreview(TLumivex1& Form);
// The slide show feature attached to Form.
TSlideShowFeature& SlideShowOf(TLumivex1& Form);
