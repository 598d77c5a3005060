#pragma once
// Answers the next modal dialog from a test: once it is up, clicks the button with the given
// control id (or presses Escape for id 0; id 1 of a message box is OK or Yes) and records what the dialog showed.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "TemplateDialog.h"

struct SeenDialog {
  QString caption;
  QString text;  // static 113, or a message box's text
  QStringList buttons;
  QSize size;
};

inline QStringList ButtonTexts(QWidget* dialog) {
  QStringList texts;
  for (auto* button : dialog->findChildren<QPushButton*>()) texts << button->text();
  return texts;
}

// Polls until a modal dialog is up, then answers it.
inline void AnswerNextDialog(int buttonId, SeenDialog* seen = nullptr,
                             std::function<void(QWidget*)> inspect = {}) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, buttonId, seen, inspect] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    timer->stop();
    timer->deleteLater();
    if (seen) {
      seen->caption = dialog->windowTitle();
      seen->size = dialog->size();
      seen->buttons = ButtonTexts(dialog);
      if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        seen->text = box->text();
      } else if (auto* t = qobject_cast<CTemplateDialog*>(dialog)) {
        if (auto* label = qobject_cast<QLabel*>(t->Control(113))) seen->text = label->text();
      }
    }
    if (inspect) inspect(dialog);
    if (buttonId == 0) {
      QTest::keyClick(dialog, Qt::Key_Escape);
      return;
    }
    // A message box's id 1 is its OK, or the "Yes" of a question.
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
      for (QAbstractButton* button : box->buttons()) {
        const QMessageBox::ButtonRole role = box->buttonRole(button);
        if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole) {
          button->click();
          return;
        }
      }
      return;
    }
    for (auto* button : dialog->findChildren<QPushButton*>())
      if (button->property("controlId").toInt() == buttonId || button->property("commandId").toInt() == buttonId) {
        button->click();
        return;
      }
  });
  timer->start();
}
