#pragma once
// The library's own dialog for choosing the MIDI input and output device. The program chooses
// its ports with a dialog of its own; this one is there for other callers of the library.

#include <string>

class CMidiPortPair;

// Shows the dialog modally (empty texts keep its own caption and labels); OK sets both ports'
// device numbers, Cancel changes nothing. Without a window system nothing is shown.
void ShowPortSelectDlg(CMidiPortPair& ports, const std::string& title, const std::string& inputLabel,
                       const std::string& outputLabel);
