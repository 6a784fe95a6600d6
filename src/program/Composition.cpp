#include "program/Composition.h"

#include "app/LumivexM.h"
#include "collections/DistributionFeature.h"
#include "collections/WindowCommands.h"

void ConnectCollectionFeatures() {
    static bool Connected = false;
    if (Connected) return;
    Connected = true;
    AddMainFormPart([](TLumivex1& Form) {
        Form.ConnectSlideShow();
        Form.ConnectSlidePreview();
        Form.ConnectOrganizer();
        Form.ConnectOrganizerReports();
        ConnectDistribution(Form);
        ConnectCollectionWindows(Form);
    });
}
