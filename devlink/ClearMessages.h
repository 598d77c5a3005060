#pragma once
// The Clear Song and Clear User Style parameter messages.

#include <cstdint>

#include "CMessageBuffer.h"

// song: device song number 0-19.
CMessageBuffer MakeClearSongMessage(int song);
// pattern: device user style number 0-63.
CMessageBuffer MakeClearUserStyleMessage(int pattern);
