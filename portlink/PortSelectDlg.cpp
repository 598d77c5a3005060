/*
 * Lets the user pick an input and an output device in a modal Qt dialog. ShowPortSelectDlg first
 * makes sure that an application able to show widgets exists, then runs the dialog; the
 * constructor lays out the controls and fills both lists, and OnOk stores the choices. The ports
 * change only after exec reports acceptance. In a build without Qt the call does nothing.
 */
#include "PortSelectDlg.h"

#include "MidiPortPair.h"

#if LUMO_PORTLINK_WITH_QT

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <cstdlib>
#include <memory>

#include "MidiDeviceList.h"
#include "MidiResult.h"
#include "UiLanguage.h"

namespace {

// Builds the dialog from its template: sizes are given in dialog units of its 9-point font.
class CPortSelectDlg : public QDialog {
 public:
  // The order matters: the font fixes the units, the units fix each position, and the built-in
  // texts are set before the caller's texts replace them.
  CPortSelectDlg(CMidiPortPair& ports, const std::string& title, const std::string& inputLabel,
                 const std::string& outputLabel)
      : ports_(ports) {
    setObjectName("portSelectDialog");
    setWindowTitle(QString::fromUtf8("MIDIポート設定"));
    QFont font(QString::fromUtf8("ＭＳ Ｐゴシック"), 9);
    setFont(font);
    QFontMetrics metrics(font);
    // A horizontal unit is a quarter of the average character width, a vertical one an eighth of
    // the font height. With a width of 6 and a height of 12 both factors are 1.5, so 211 by 115
    // units give 316 by 172 pixels. The lower bound of 1.0 keeps the controls from shrinking away
    // with a tiny font.
    unitX_ = std::max(1.0, metrics.averageCharWidth() / 4.0);
    unitY_ = std::max(1.0, metrics.height() / 8.0);
    setFixedSize(Units(211, 115));

    auto* icon = new QLabel(this);
    icon->setObjectName("icon132");
    icon->setGeometry(Rect(7, 7, 20, 20));
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(Units(20, 20)));

    inputLabel_ = MakeLabel("inputLabel", "MIDI IN Port", Rect(37, 14, 155, 8));
    inputList_ = MakeList("inputList", Rect(47, 25, 145, 12));
    outputLabel_ = MakeLabel("outputLabel", "MIDI OUT Port", Rect(37, 49, 155, 8));
    outputList_ = MakeList("outputList", Rect(47, 60, 145, 12));

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("okButton");
    ok->setGeometry(Rect(47, 92, 50, 14));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName("cancelButton");
    cancel->setGeometry(Rect(115, 92, 50, 14));
    connect(ok, &QPushButton::clicked, this, &CPortSelectDlg::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (IsUiLanguageNotJapanese()) cancel->setText("Cancel");
    if (!title.empty()) setWindowTitle(QString::fromStdString(title));
    if (!inputLabel.empty()) inputLabel_->setText(QString::fromStdString(inputLabel));
    if (!outputLabel.empty()) outputLabel_->setText(QString::fromStdString(outputLabel));
    FillList(inputList_, MidiInGetNumDevs(), MidiInGetDevCaps, ports_.In().GetDeviceID());
    FillList(outputList_, MidiOutGetNumDevs(), MidiOutGetDevCaps, ports_.Out().GetDeviceID());
  }

  int ChosenInput() const { return chosenInput_; }
  int ChosenOutput() const { return chosenOutput_; }

 private:
  QSize Units(int width, int height) const {
    return QSize(static_cast<int>(width * unitX_), static_cast<int>(height * unitY_));
  }
  // The casts cut off fractions: 37 units at a factor of 1.5 give 55, not 55.5.
  QRect Rect(int left, int top, int width, int height) const {
    return QRect(static_cast<int>(left * unitX_), static_cast<int>(top * unitY_), static_cast<int>(width * unitX_),
                 static_cast<int>(height * unitY_));
  }

  QLabel* MakeLabel(const char* name, const char* text, const QRect& rect) {
    // The dialog is the parent and deletes the label along with itself.
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setGeometry(rect);
    return label;
  }

  QComboBox* MakeList(const char* name, const QRect& rect) {
    auto* list = new QComboBox(this);
    list->setObjectName(name);
    list->setGeometry(rect);
    return list;
  }

  // Devices whose query fails are left out; the selection is still made by device number.
  static void FillList(QComboBox* list, uint32_t count, int32_t (*caps)(uint32_t, MidiDeviceCaps&),
                       int32_t selected) {
    for (uint32_t device = 0; device < count; ++device) {
      MidiDeviceCaps deviceCaps;
      if (caps(device, deviceCaps) == kMidiOk) list->addItem(QString::fromStdString(deviceCaps.productName));
    }
    // Adding to an empty list makes its first entry current, so -1 is set explicitly to show no
    // choice when the number lies outside the list.
    list->setCurrentIndex(selected >= 0 && selected < list->count() ? selected : -1);
  }

  void OnOk() {
    // An empty list has index -1, which becomes 0; SetDeviceID then refuses it if the port has no
    // devices.
    chosenInput_ = std::max(0, inputList_->currentIndex());
    chosenOutput_ = std::max(0, outputList_->currentIndex());
    accept();
  }

  CMidiPortPair& ports_;
  // The constructor computes both factors before it places a control.
  double unitX_ = 1.5;
  double unitY_ = 1.5;
  QLabel* inputLabel_ = nullptr;
  QLabel* outputLabel_ = nullptr;
  QComboBox* inputList_ = nullptr;
  QComboBox* outputList_ = nullptr;
  int chosenInput_ = 0;
  int chosenOutput_ = 0;
};

bool HasWindowSystem() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    // A variable that is set but empty counts as missing.
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
#if defined(_WIN32) || defined(__APPLE__)
  return true;
#else
  return false;
#endif
}

}  // namespace

void ShowPortSelectDlg(CMidiPortPair& ports, const std::string& title, const std::string& inputLabel,
                       const std::string& outputLabel) {
  // A caller without a Qt application of its own gets one for the dialog's lifetime; without a
  // window system Qt would end the process, so nothing is shown then.
  std::unique_ptr<QApplication> ownApplication;
  if (QCoreApplication::instance() == nullptr) {
    if (!HasWindowSystem()) return;
    // QApplication keeps references to argc and argv, so they must outlive it; static storage
    // does.
    static int argc = 1;
    static char name[] = "PortLink";
    static char* argv[] = {name, nullptr};
    ownApplication = std::make_unique<QApplication>(argc, argv);
  } else if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    return;  // a console application cannot show widgets
  }
  // Declared after ownApplication, so the dialog is destroyed first, as Qt needs.
  CPortSelectDlg dialog(ports, title, inputLabel, outputLabel);
  if (dialog.exec() != QDialog::Accepted) return;
  // SetDeviceID checks the number against the present device count, so one that is out of range by
  // now leaves the port's device unchanged.
  ports.In().SetDeviceID(dialog.ChosenInput());
  ports.Out().SetDeviceID(dialog.ChosenOutput());
}

#else

// Built without Qt there is no window to show: the ports keep their devices, as after Cancel.
void ShowPortSelectDlg(CMidiPortPair&, const std::string&, const std::string&, const std::string&) {}

#endif
