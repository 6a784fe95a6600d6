// Packing the distribution list into one zip archive.
#include "app/LumivexM.h"

void TLumivex1::ZipDistribution() {}
