// The slide show builder on the main window's Slide Show page.
#include "app/LumivexM.h"

void TLumivex1::ConnectSlideShow() {}

void TLumivex1::InitSSVariables() {}

void TLumivex1::AddFiletoSlideShow(const std::string&) {}
