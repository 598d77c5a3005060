/*
 * Runs the encoder under a front end that swallows its messages, then drops the song and keeps the
 * report.
 */
#include "CountImportLosses.h"

#include <memory>

#include "FrontEnd.h"
#include "SmfEncoder.h"
#include "SongData.h"

int CountImportLosses(const std::string& path, CSmfImportReport& report) {
  class CSilentFrontEnd final : public IFrontEnd {
   public:
    void ShowMessage(std::string_view, std::string_view) override {}
    void SetCursor(CursorKind) override {}
    bool AskReady(ReadyQuestion) override { return false; }
    void ShowCompletion(CompletionNotice) override {}
    std::unique_ptr<CNotice> ShowNotice(NoticeKind) override { return nullptr; }
    void KeepAlive() override {}
  } silent;
  IFrontEnd& previous = CurrentFrontEnd();
  // The front end is shared by the whole program. It must be put back before returning, because
  // `silent` ends with this function.
  SetCurrentFrontEnd(&silent);
  CSongData song;
  const int encoded = EncodeSmfFile(path, song, &report);
  SetCurrentFrontEnd(&previous);
  return encoded;
}
