#pragma once
// The song and pattern list: two columns of ten lines drawn cyan on black, the selected line
// inverted, a horizontal scroll bar that moves by whole columns. Every change of the selection is
// told to the parent after the current event (selectionChanged with the list's id).

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QScrollBar;
class CEntryListModel;

class CEntryList : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxLines = 64;
  static constexpr int kSlots = 20;
  static constexpr int kWidth = 318, kHeight = 204;
  static constexpr int kScrollBarHeight = 17;
  static constexpr int kMaxScroll = 5;

  // A list at (x, y) of the parent, 318 × 204, with no lines.
  CEntryList(int x, int y, QWidget* parent, uint16_t id);

  void ResetContent();
  // Only position -1 (append) is accepted; -1 also when 64 lines are there already.
  int AddEntry(int position, const QString& text);
  int SetCurSel(int index);
  int16_t GetCurSel() const { return selection_; }
  // Shows the lines and selection of a dialog's list: refilled only when the lines changed, then
  // the same selection (told to the parent as any change is).
  void ShowModel(const CEntryListModel& model);

  int16_t Count() const { return count_; }
  uint16_t Id() const { return id_; }
  int ScrollPosition() const { return scroll_; }
  bool ScrollArrowsEnabled() const;
  const QString& Line(int index) const { return lines_[size_t(index)]; }
  QScrollBar* ScrollBar() const { return scrollBar_; }

  // Slot s (0-19) in client pixels; the slot a line shows in, -1 when it is not visible.
  static QRect SlotRect(int slot);
  int SlotOfLine(int line) const;

  // Scroll request codes: 0 line left, 1 line right, 2 page left, 3 page right, 4 thumb position,
  // 5 thumb track; anything else is ignored.
  void OnHScroll(int code, int thumbPosition);

 signals:
  void selectionChanged(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Select(int line);
  void PostSelectionChanged();
  void ApplyScroll(int position);

  int16_t count_ = 0;
  int16_t selection_ = -1;
  std::array<QString, kMaxLines> lines_;
  uint16_t id_;
  int scroll_ = 0;
  QScrollBar* scrollBar_;
};
