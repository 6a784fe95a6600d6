/*
 * Adds one part to the main form that connects the slide show, organizer, distribution and
 * collection windows to the form it is given.
 */
#include "program/Composition.h"

#include "app/LumivexM.h"
#include "collections/DistributionFeature.h"
#include "collections/OrganizerFeature.h"
#include "collections/SlideShowFeature.h"
#include "collections/WindowCommands.h"

void ConnectCollectionFeatures() {
    static bool Connected = false;
    // Later calls return here, so the part is added once.
    if (Connected) return;
    Connected = true;
    AddMainFormPart([](TLumivex1& Form) {
        ConnectSlideShow(Form);
        ConnectSlidePreview(Form);
        ConnectOrganizer(Form);
        ConnectOrganizerReports(Form);
        ConnectDistribution(Form);
        ConnectCollectionWindows(Form);
    });
}
