#pragma once

#include <string>

#include "FrontEnd.h"

// The test made before a bulk file is used: 1 when it is a bulk file of this device (longer than
// its list areas, holding at least one of the device's data blocks, and its first bulk dump not
// addressed to another model), otherwise 0 after telling the owner why.
int CheckBulkFile(IFrontEnd& owner, const std::string& fileName);
