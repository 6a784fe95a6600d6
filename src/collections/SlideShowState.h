// The slide show builder's settings, held by the slide show feature (TSlideShowFeature::SlideShow).
#pragma once

#include "collections/SlideShowFile.h"

struct TSlideShowState {
    // The working copy that the effect dialogs edit (the saved copy is the builder's own).
    SlideShowSettings Settings;
    // The saved copy: what the file receives and what opening a file fills. The settings the page
    // edits itself (seconds, passes, effect options, omit frame) go into both copies.
    SlideShowSettings Saved;
};
