/*
 * Holds up to 64 lines in a fixed array and shows twenty of them, in slots that run down the left
 * column and then the right. scroll_ counts columns, so a line's slot is its index less ten times
 * scroll_; the scroll bar only mirrors that number. Clicks and SetCurSel both go through Select,
 * which repaints and posts the signal, while ResetContent drops the selection without telling the
 * parent.
 */
#include "EntryList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "EntryListModel.h"
#include "SkinDrawing.h"

namespace {

const QColor kCyan(0, 255, 255);
const QColor kBlack(0, 0, 0);

}  // namespace

CEntryList::CEntryList(int x, int y, QWidget* parent, uint16_t id) : QWidget(parent), id_(id) {
  setGeometry(x, y, kWidth, kHeight);
  setObjectName(QString("list%1").arg(id));
  scrollBar_ = new QScrollBar(Qt::Horizontal, this);
  scrollBar_->setGeometry(0, kHeight - kScrollBarHeight, kWidth, kScrollBarHeight);
  scrollBar_->setRange(0, kMaxScroll);
  scrollBar_->setSingleStep(1);
  scrollBar_->setPageStep(2);
  scrollBar_->setValue(0);
  scrollBar_->setEnabled(false);
  scrollBar_->setFocusPolicy(Qt::NoFocus);
  // Each user action on the bar becomes one scroll request; the bar shows our position after it.
  connect(scrollBar_, &QScrollBar::actionTriggered, this, [this](int action) {
    // Actions without a code here, such as a jump to either end, scroll nothing and the bar is put
    // back.
    int code = -1;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: code = 0; break;
      case QAbstractSlider::SliderSingleStepAdd: code = 1; break;
      case QAbstractSlider::SliderPageStepSub: code = 2; break;
      case QAbstractSlider::SliderPageStepAdd: code = 3; break;
      case QAbstractSlider::SliderMove: code = 5; break;
      default: break;
    }
    // Qt has already moved the slider but not yet taken over its value, so the wanted position is
    // read first and then overwritten with ours.
    const int thumb = scrollBar_->sliderPosition();
    if (code >= 0) OnHScroll(code, thumb);
    scrollBar_->setSliderPosition(scroll_);
  });
  show();
}

QRect CEntryList::SlotRect(int slot) {
  // Slot 12 is the third row of the right column: left 163, top 3 + 18 × 2 = 39.
  const int left = slot < 10 ? 3 : 163;
  const int top = 3 + 18 * (slot % 10);
  return QRect(left, top, 152, 18);
}

int CEntryList::SlotOfLine(int line) const {
  const int slot = line - 10 * scroll_;
  return slot >= 0 && slot < kSlots ? slot : -1;
}

bool CEntryList::ScrollArrowsEnabled() const { return scrollBar_->isEnabled(); }

void CEntryList::ResetContent() {
  count_ = 0;
  selection_ = -1;
  for (QString& line : lines_) line.clear();
  scroll_ = 0;
  scrollBar_->setValue(0);
  scrollBar_->setEnabled(false);
  repaint();
}

int CEntryList::AddEntry(int position, const QString& text) {
  if (position != -1 || count_ >= kMaxLines) return -1;
  lines_[size_t(count_)] = text;
  ++count_;
  // The bar comes alive with the 21st line and is disabled again only by ResetContent.
  if (count_ > kSlots) scrollBar_->setEnabled(true);
  repaint();
  return 0;
}

// The list is the timer's context, so a pending signal is dropped if the list is destroyed first.
// Each selection posts its own signal.
void CEntryList::PostSelectionChanged() {
  // Posted, so a parent that selects during its own set-up hears of it once that is over.
  QTimer::singleShot(0, this, [this] { emit selectionChanged(id_); });
}

void CEntryList::Select(int line) {
  selection_ = int16_t(line);
  repaint();
  PostSelectionChanged();
}

int CEntryList::SetCurSel(int index) {
  if (index >= count_) return -1;
  // Tested before the negative check, so -1 succeeds when nothing is selected; an unchanged
  // selection sends no signal.
  if (index == selection_) return 0;
  if (index < 0) return -1;
  if (SlotOfLine(index) >= 0) {
    Select(index);
    return 0;
  }
  if (count_ > kSlots) {
    scroll_ = std::clamp(index / 10, 0, kMaxScroll);
    scrollBar_->setValue(scroll_);
  }
  Select(index);
  return 0;
}

void CEntryList::OnHScroll(int code, int thumbPosition) {
  int position;
  switch (code) {
    case 0: position = scroll_ - 1; break;
    case 1: position = scroll_ + 1; break;
    case 2: position = scroll_ - 2; break;
    case 3: position = scroll_ + 2; break;
    case 4:
    case 5: position = thumbPosition; break;
    default: return;
  }
  if (position == scroll_) return;
  // A step past either end is clamped back to the present position, and ApplyScroll then skips the
  // repaint.
  ApplyScroll(std::clamp(position, 0, kMaxScroll));
}

void CEntryList::ApplyScroll(int position) {
  if (position == scroll_) return;
  scroll_ = position;
  scrollBar_->setValue(scroll_);
  repaint();
}

void CEntryList::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Every slot is blackened first so that empty ones show too. Fills are 17 high in 18-pixel
  // slots, leaving a one-pixel gap between rows.
  for (int slot = 0; slot < kSlots; ++slot) painter.fillRect(SlotRect(slot).adjusted(0, 0, 0, -1), kBlack);
  painter.setFont(SharedFont());
  for (int line = 0; line < count_; ++line) {
    const int slot = SlotOfLine(line);
    if (slot < 0) continue;
    const bool selected = line == selection_;
    const QRect fill = SlotRect(slot).adjusted(0, 0, 0, -1);
    painter.fillRect(fill, selected ? kCyan : kBlack);
    painter.setPen(selected ? kBlack : kCyan);
    painter.save();
    // Cuts a long line at its slot's edge, so it cannot run into the next column.
    painter.setClipRect(fill);
    const QRect textBox = fill.adjusted(2, 2, 0, 0);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, lines_[size_t(line)]);
    painter.restore();
  }
}

void CEntryList::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const int x = int(event->position().x()), y = int(event->position().y());
  int column;
  // The bounds repeat those of SlotRect and must change with them: 3 + 152 = 155 across, 3 + 10 ×
  // 18 = 183 down.
  if (x >= 3 && x < 155 && y >= 3 && y < 183) {
    column = 0;
  } else if (x >= 163 && x < 315 && y >= 3 && y < 183) {
    column = 1;
  } else {
    QWidget::mousePressEvent(event);
    return;
  }
  const int slot = column * 10 + (y - 3) / 18;
  const int line = slot + 10 * scroll_;
  if (line >= kMaxLines || line == selection_) return;
  Select(line);
}

void CEntryList::ShowModel(const CEntryListModel& model) {
  const auto& lines = model.Lines();
  // Unchanged lines are left alone because a refill would lose the user's scroll position.
  bool same = int(lines.size()) == count_;
  for (int i = 0; same && i < count_; ++i) same = lines_[size_t(i)] == QString::fromLatin1(lines[size_t(i)].c_str());
  if (!same) {
    ResetContent();
    for (const std::string& line : lines) AddEntry(-1, QString::fromLatin1(line.c_str()));
  }
  // After a refill the selection is -1, so selecting the same line again counts as a change and is
  // signalled. A model without a selection leaves the list's own as it is.
  if (model.GetCurSel() >= 0) SetCurSel(model.GetCurSel());
}
