#pragma once
// What a front end's progress bar shows beside the bar, from the link's fixed pacing.

#include <cstdint>
#include <string>

#include "FrontEnd.h"

// "12 s left", "1 min 05 s left": the time the rest of a send (SendProgress) or a receive (any
// other kind) still needs after `done` of `total` blocks.
std::string TransferTimeLeft(NoticeKind kind, int32_t done, int32_t total);

// A whole bulk file's send reports its progress as an offset into the file; the records up to
// there, the last one begun counted whole.
int32_t BulkRecordsUpTo(int32_t fileOffset);
