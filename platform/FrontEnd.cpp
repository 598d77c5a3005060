/*
 * Sends the message before its detail, which refers to the message just shown.
 */
#include "FrontEnd.h"

void ShowFileMessage(IFrontEnd& frontEnd, std::string_view message, const std::string& path,
                     const std::string& reason) {
  frontEnd.ShowMessage(message);
  frontEnd.ShowMessageDetail(reason.empty() ? path : path + ": " + reason);
}
