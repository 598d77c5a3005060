#pragma once
// A front end for tests, benchmarks and fuzz harnesses: remembers every message, detail, cursor,
// notice and progress step, answers the ready questions as told and shows nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FrontEnd.h"

class CRecordingFrontEnd : public IFrontEnd {
 public:
  std::vector<std::string> messages;
  std::vector<std::string> details;
  std::vector<std::string> notes;    // transfer notes, and "remark " + each completion remark
  std::vector<std::string> events;  // messages, cursors and notices as the user met them, in order
  // The SetRange and SetPos calls of every notice, in order.
  std::vector<std::pair<int32_t, int32_t>> ranges;
  std::vector<int32_t> positions;
  std::vector<CompletionNotice> completions;
  bool ready = true;

  // Forgets everything recorded (a front end kept for many runs).
  void Clear() {
    messages.clear();
    details.clear();
    notes.clear();
    events.clear();
    ranges.clear();
    positions.clear();
    completions.clear();
  }

  void ShowMessage(std::string_view text, std::string_view) override {
    messages.emplace_back(text);
    events.push_back("message " + std::string(text));
  }
  void ShowMessageDetail(std::string_view detail) override { details.emplace_back(detail); }
  void SetCursor(CursorKind cursor) override {
    events.push_back(cursor == CursorKind::Wait ? "cursor wait" : "cursor arrow");
  }
  bool AskReady(ReadyQuestion) override { return ready; }
  void ShowCompletion(CompletionNotice notice) override { completions.push_back(notice); }
  void ShowTransferNote(std::string_view note) override { notes.emplace_back(note); }
  void AddCompletionRemark(std::string_view remark) override { notes.push_back("remark " + std::string(remark)); }
  std::unique_ptr<CNotice> ShowNotice(NoticeKind kind) override {
    events.push_back("notice " + std::to_string(static_cast<int>(kind)));
    return std::make_unique<CRecordedNotice>(*this);
  }

 private:
  class CRecordedNotice : public CNotice {
   public:
    explicit CRecordedNotice(CRecordingFrontEnd& owner) : owner_(owner) {}
    ~CRecordedNotice() override { owner_.events.push_back("notice closed"); }
    void SetRange(int32_t start, int32_t total) override { owner_.ranges.emplace_back(start, total); }
    void SetPos(int32_t position) override { owner_.positions.push_back(position); }

   private:
    CRecordingFrontEnd& owner_;
  };
};
