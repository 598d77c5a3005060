#include "PortLinkApp.h"

#include "UiLanguage.h"

CPortLinkApp::CPortLinkApp() { UiLanguage = DecideUiLanguage(); }

namespace {
// Constructed when the library is loaded and destroyed when it is unloaded.
CPortLinkApp theApp;
}  // namespace

CPortLinkApp& ThePortLinkApp() { return theApp; }
