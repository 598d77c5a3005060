#pragma once
// How every command that talks to the device begins and ends, and the list and clear operations
// it uses in between. All of them use the ports of DeviceLinkPorts(); failures are shown to
// owner and reported as 0.

#include "BulkFileLayout.h"
#include "FrontEnd.h"

// Opens both ports, checks that a LUMO8 answers and switches bulk mode on. On 1 both ports stay
// open; on 0 the user has been told why and both ports are closed.
int ConnectDevice(IFrontEnd& owner);
// Switches bulk mode off, confirmed, and closes both ports (also when the device did not confirm).
int LeaveBulkMode(IFrontEnd& owner);
// At program exit: bulk mode off without waiting for an answer, ports closed.
void ExitBulkMode();

// Between ConnectDevice and LeaveBulkMode. The list is zero-filled first; after a failure it
// keeps what had arrived.
int RequestSongList(IFrontEnd& owner, CSongListArea& list);
int RequestPatternList(IFrontEnd& owner, CPatternListArea& list);

// song 0-19, pattern 0-63.
void ClearSong(int song);
void ClearUserStyle(int pattern);
