#pragma once

// What a single item sent from a bulk file is (CLumo8Link::SendBulkItem).

#include <string>

#include "BulkFileLayout.h"
#include "FrontEnd.h"
#include "ItemKind.h"

// What CLumo8Link::SendBulkFile checks before its first byte, for a road that asks its questions
// only of a file that may go: 1 when verify finds nothing in it; 0 after telling owner (the
// message and the first finding).
int CheckBulkFileForSend(IFrontEnd& owner, const std::string& fileName);

