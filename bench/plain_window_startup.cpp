// The baseline a user would pick instead: a plain Qt window with the same
// captions, buttons, boxes and prompt in the same font, up to its first frame.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "FirstFrame.h"

namespace {

// The window is the box's parent and deletes it, so callers may drop the returned pointer. The
// geometry is relative to the window.
QGroupBox* AddGroup(QWidget& window, const QString& title, const QRect& geometry) {
  auto* group = new QGroupBox(title, &window);
  group->setGeometry(geometry);
  return group;
}

// Buttons stack downwards in the order of the captions, 32 pixels apart and 22 high: three of them
// start at 16, 48 and 80, and the last ends at 102.
void AddButtons(QGroupBox& group, const QStringList& captions) {
  int top = 16;
  for (const QString& caption : captions) {
    (new QPushButton(caption, &group))->setGeometry(31, top, 75, 22);
    top += 32;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Qt needs the application object before any widget; declared first, it also outlives the
  // window.
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(
      QStringLiteral("quorvin工作室专用 迅雷QQ旋风快车下载链解密工具 - By:quorvin"));
  // Child widgets inherit this font unless they set their own, as the label below does.
  window.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  window.setFixedSize(505, 269);
  AddButtons(
      *AddGroup(window, QStringLiteral("解密区"), {368, 8, 137, 129}),
      {QStringLiteral("迅雷解密"), QStringLiteral("快车解密"), QStringLiteral("QQ旋风解密")});
  QGroupBox* encode = AddGroup(window, QStringLiteral("加密区"), {368, 136, 137, 129});
  AddButtons(*encode, {QStringLiteral("迅雷加密"), QStringLiteral("快车加密"),
                       QStringLiteral("QQ旋风加密")});
  // Starts at 104, just under the third button's end at 102.
  auto* label = new QLabel(QStringLiteral("quorvin"), encode);
  label->setGeometry(48, 104, 48, 20);
  label->setFont(QFont(QStringLiteral("MS Sans Serif"), 12));
  auto* input = new QPlainTextEdit(QStringLiteral("请输入你要加密或者解密的下载\n链\n"),
                                   AddGroup(window, QStringLiteral("输入区"), {0, 0, 361, 113}));
  input->setGeometry(16, 16, 337, 81);
  (new QPlainTextEdit(AddGroup(window, QStringLiteral("输出区"), {0, 120, 361, 145})))
      ->setGeometry(8, 16, 337, 121);
  // Called before show(), so that no frame can be painted ahead of it.
  QuitAfterFirstFrame(window);
  window.show();
  return QApplication::exec();
}
