#pragma once
// A front end for tests, benchmarks and fuzz harnesses: remembers every message, answers the
// ready questions as told and shows nothing.

#include <string>
#include <vector>

#include "FrontEnd.h"

class CRecordingFrontEnd : public IFrontEnd {
 public:
  std::vector<std::string> messages;
  bool ready = true;

  void ShowMessage(std::string_view text, std::string_view) override { messages.emplace_back(text); }
  void SetCursor(CursorKind) override {}
  bool AskReady(ReadyQuestion) override { return ready; }
  void ShowCompletion(CompletionNotice) override {}
  std::unique_ptr<CNotice> ShowNotice(NoticeKind) override { return std::make_unique<CSilentNotice>(); }

 private:
  class CSilentNotice : public CNotice {
   public:
    void SetRange(int32_t, int32_t) override {}
    void SetPos(int32_t) override {}
  };
};
