#pragma once
// A front end that passes everything on, with a prefix before every message: the library's
// messages about one file of many name it.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "FrontEnd.h"

class CMessageWatch final : public IFrontEnd {
 public:
  // `prefix` goes before every message, e.g. the name of the file it is about.
  explicit CMessageWatch(IFrontEnd& inner, std::string prefix = {}) : inner_(inner), prefix_(std::move(prefix)) {}
  void ShowMessage(std::string_view text, std::string_view caption) override {
    inner_.ShowMessage(prefix_ + std::string(text), caption);
  }
  void ShowMessageDetail(std::string_view detail) override { inner_.ShowMessageDetail(detail); }
  void SetCursor(CursorKind cursor) override { inner_.SetCursor(cursor); }
  bool AskReady(ReadyQuestion question) override { return inner_.AskReady(question); }
  bool ConfirmReplace(std::string_view question) override { return inner_.ConfirmReplace(question); }
  void ShowCompletion(CompletionNotice notice) override { inner_.ShowCompletion(notice); }
  std::unique_ptr<CNotice> ShowNotice(NoticeKind kind) override { return inner_.ShowNotice(kind); }
  void ShowTransferNote(std::string_view note) override { inner_.ShowTransferNote(note); }
  void AddCompletionRemark(std::string_view remark) override { inner_.AddCompletionRemark(remark); }
  void KeepAlive() override { inner_.KeepAlive(); }

 private:
  IFrontEnd& inner_;
  std::string prefix_;
};
