#include "FrontEnd.h"

#include <cstdio>

namespace {

class CNullNotice final : public CNotice {
 public:
  void SetRange(int32_t, int32_t) override {}
  void SetPos(int32_t) override {}
};

// Used before a real front end exists (start-up, tools): says what it was told on stderr.
class CStderrFrontEnd final : public IFrontEnd {
 public:
  void ShowMessage(std::string_view text, std::string_view) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
  void SetCursor(CursorKind) override {}
  bool AskReady(ReadyQuestion) override { return false; }
  void ShowCompletion(CompletionNotice) override {}
  std::unique_ptr<CNotice> ShowNotice(NoticeKind) override { return std::make_unique<CNullNotice>(); }
};

CStderrFrontEnd g_fallback;
IFrontEnd* g_current = nullptr;

}  // namespace

IFrontEnd& CurrentFrontEnd() { return g_current ? *g_current : g_fallback; }

void SetCurrentFrontEnd(IFrontEnd* frontEnd) { g_current = frontEnd; }

void ShowFileMessage(IFrontEnd& frontEnd, std::string_view message, const std::string& path,
                     const std::string& reason) {
  frontEnd.ShowMessage(message);
  frontEnd.ShowMessageDetail(reason.empty() ? path : path + ": " + reason);
}
