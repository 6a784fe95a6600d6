// Converting the distribution list's pictures to another format and colour depth.
#include "app/LumivexM.h"

void TLumivex1::ConvertDistribution() {}
