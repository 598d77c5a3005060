#pragma once
// The dialogs that frame every transfer: the "Ready for data transfer" questions, the notices of
// a transfer that ended well, and the modeless notices shown while one runs (two with a bar).

#include <QWidget>

#include <cstdint>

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

// Completion notices: one centred text and a default "OK" (id 1).
class CCompletionNoticeDlg : public CTemplateDialog {
  Q_OBJECT
 public:
  CCompletionNoticeDlg(CompletionNotice notice, QWidget* parent);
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

// Modeless notices: shown when made, closed when destroyed, no buttons.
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

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  CProgressFrame* frame_ = nullptr;
  int32_t total_ = 0;
  int32_t position_ = 0;
};
