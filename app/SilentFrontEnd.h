#pragma once
// A front end that shows nothing and answers no to every question: for a call whose messages
// the caller replaces with its own words.

#include <memory>
#include <string_view>

#include "FrontEnd.h"

class CSilentFrontEnd final : public IFrontEnd {
 public:
  void ShowMessage(std::string_view, std::string_view) override {}
  void SetCursor(CursorKind) override {}
  bool AskReady(ReadyQuestion) override { return false; }
  void ShowCompletion(CompletionNotice) override {}
  std::unique_ptr<CNotice> ShowNotice(NoticeKind) override { return nullptr; }
};
