// The distribution list on the main window's Distribution page and its run.
#include "app/LumivexM.h"

void TLumivex1::ConnectDistribution() {}

void TLumivex1::AddFiletoDistribution(const std::string&) {}
