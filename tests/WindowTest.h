// The real main window, shown on Qt's offscreen platform, and how a test works it.
#pragma once

#include <gtest/gtest.h>
#include <linkcoder/CodePage.h>

#include <QPushButton>
#include <QTest>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Answerer.h"
#include "TMemo.h"
#include "Unit1.h"

// The box's text as the bytes the window's buttons take: code page 936, each
// line break CR LF.
inline std::string BoxBytes(const TMemo& box) {
  const std::string text = box.PlainText().replace(u'\n', QLatin1String("\r\n")).toStdString();
  return linkcoder::AddressToBytes(text, linkcoder::Charset::Cp936).data;
}

inline QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class WindowTest : public testing::Test {
 protected:
  WindowTest() {
    form_.show();
    form_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form_));
  }

  template <class T>
  T& Find(const char* name) {
    T* child = form_.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) throw std::runtime_error(std::string("no ") + name);
    return *child;
  }

  TMemo& Memo1() { return Find<TMemo>("Memo1"); }
  TMemo& Memo2() { return Find<TMemo>("Memo2"); }
  void Click(const char* button) { QTest::mouseClick(&Find<QPushButton>(button), Qt::LeftButton); }

  // Clicks `button` and returns the message box it showed, answered with OK;
  // `output`, when given, takes what the output box showed behind it.
  SeenMessageBox ClickForMessage(const char* button, QString* output = nullptr) {
    SeenMessageBox seen;
    const Answerer answerer([&] {
      if (!AnswerMessageBox(seen)) return false;
      if (output != nullptr) *output = Memo2().toPlainText();
      return true;
    });
    Click(button);
    return seen;
  }

  TForm1 form_;
};
