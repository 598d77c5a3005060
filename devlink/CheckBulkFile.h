#pragma once

#include <string>

#include "FrontEnd.h"

// The test made before a bulk file is used: 1 when it can be sent to the device, otherwise 0
// after telling the owner why.
int CheckBulkFile(IFrontEnd& owner, const std::string& fileName);
