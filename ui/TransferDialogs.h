#pragma once
// The dialogs that frame every transfer: the "Ready for data transfer" questions, the notices of
// a transfer that ended well, and the modeless notices shown while one runs (two with a bar).

#include <QWidget>

#include <cstdint>
#include <functional>

#include "FrontEnd.h"
#include "TemplateDialog.h"

// Questions: "Start" (id 1, default) accepts, "Cancel" (id 2) and Escape reject. `replaced`, when
// given, is a line under the question naming what the send replaces.
class CReadyQuestionDlg : public CTemplateDialog {
  Q_OBJECT
 public:
  CReadyQuestionDlg(ReadyQuestion question, QWidget* parent, const QString& replaced = {});
};
class CReceiveReadyDlg : public CReadyQuestionDlg {
 public:
  explicit CReceiveReadyDlg(QWidget* parent = nullptr) : CReadyQuestionDlg(ReadyQuestion::Receive, parent) {}
};
class CSendReadyDlg : public CReadyQuestionDlg {
 public:
  explicit CSendReadyDlg(QWidget* parent = nullptr) : CReadyQuestionDlg(ReadyQuestion::Send, parent) {}
};
class CSmfSendReadyDlg : public CReadyQuestionDlg {
 public:
  explicit CSmfSendReadyDlg(QWidget* parent = nullptr) : CReadyQuestionDlg(ReadyQuestion::SmfSend, parent) {}
};

// Completion notices: one centred text and a default "OK" (id 1); `file`, when given, is the file
// written, on a line of its own under the text (id 114), shortened in the middle when too long;
// `remark`, when given, says how the transfer got there (id 115), wrapped under both.
class CCompletionNoticeDlg : public CTemplateDialog {
  Q_OBJECT
 public:
  CCompletionNoticeDlg(CompletionNotice notice, QWidget* parent, const QString& file = {}, const QString& remark = {});
  static constexpr int kFileTextId = 114;
  static constexpr int kRemarkTextId = 115;
};

// The frame a progress bar is drawn on. Drawing stays on the frame until the next, larger one:
// a smaller position never takes back what was drawn, and a repaint keeps the bar.
class CProgressFrame : public QWidget {
 public:
  explicit CProgressFrame(QWidget* parent);
  void DrawBar(int32_t position, int32_t total);
  QRect InnerRect() const { return rect().adjusted(1, 1, -1, -1); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int barRight_ = -1;  // right edge of the drawn bar, exclusive; -1 before any
};

// Modeless notices: shown when made, closed when destroyed. The progress kinds show the percentage
// and the time the rest still needs under the bar, and a Cancel (id 2, Escape too) that calls
// `onCancel` once; the transfer that made the notice then stops at its next message and ends it.
class CTransferNoticeDlg : public CTemplateDialog, public CNotice {
  Q_OBJECT
 public:
  CTransferNoticeDlg(NoticeKind kind, QWidget* parent);
  ~CTransferNoticeDlg() override;
  void SetRange(int32_t start, int32_t total) override;
  void SetPos(int32_t position) override;
  CProgressFrame* ProgressFrame() const { return frame_; }
  int32_t Total() const { return total_; }
  int32_t Position() const { return position_; }
  // "42 %   12 s left"; empty before a range is set.
  QString ProgressText() const;
  bool Cancellable() const { return cancel_ != nullptr; }
  // A word about the transfer that is no failure ("asking again: try 2 of 3"), wrapped between
  // the bar and the row under it (id 115); the notice grows to hold it. The last one stays.
  void ShowNote(const QString& note);
  // Positions are offsets into a bulk file (a whole file's send); the time left counts its records.
  void CountInBulkFileOffsets() { inFileOffsets_ = true; }

  std::function<void()> onCancel;
  static constexpr int kProgressTextId = 114;
  static constexpr int kNoteTextId = 115;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Cancel();

  NoticeKind kind_;
  CProgressFrame* frame_ = nullptr;
  QLabel* progressText_ = nullptr;
  QLabel* note_ = nullptr;
  QPushButton* cancel_ = nullptr;
  int32_t total_ = 0;
  int32_t position_ = 0;
  bool inFileOffsets_ = false;
};
