// The window with a big link, on a real X server (run it through
// bench/window_bench.sh): paste a Thunder link, decode it, let the window sit
// idle with the caret in the box, and press again and again. Each action is
// timed until the window has painted its result and is free again.
#include <linkcoder/link_schemes.h>
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "Application.h"
#include "TMemo.h"
#include "Unit1.h"

namespace {

// A Thunder link of `size` bytes whose address is one long unbroken path.
QString ThunderLinkOf(std::size_t size) {
  std::string address = "http://example.com/";
  const std::size_t addressSize = size / 4 * 3 - 4;
  while (address.size() < addressSize) address += "files/archive-0123456789/";
  address.resize(addressSize);
  return QString::fromStdString(linkcoder::EncodeLink(linkcoder::Thunder, address));
}

// Lets the window take every event that is waiting, its paint included.
void Settle() {
  for (int round = 0; round < 3; ++round) QApplication::processEvents();
}

double SecondsOf(const std::function<void()>& action) {
  QElapsedTimer timer;
  timer.start();
  action();
  Settle();
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The share of one core the process uses while its event loop runs idle.
double IdleCpuShare(int milliseconds) {
  const double cpuBefore = CpuSeconds();
  QElapsedTimer timer;
  timer.start();
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
  return (CpuSeconds() - cpuBefore) / (static_cast<double>(timer.nsecsElapsed()) / 1e9);
}

double ResidentMiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
  }
  return 0;
}

void Measure(TForm1& form, std::size_t mebibytes, int idleMilliseconds) {
  auto& memo1 = *form.findChild<TMemo*>(QStringLiteral("Memo1"));
  auto& paste = *form.findChild<QAction*>(QStringLiteral("N2"));
  auto& decode = *form.findChild<QPushButton*>(QStringLiteral("Button1"));

  QGuiApplication::clipboard()->setText(ThunderLinkOf(mebibytes << 20));
  Settle();
  const double pasteSeconds = SecondsOf([&] { paste.trigger(); });
  const double pressSeconds = SecondsOf([&] { decode.click(); });
  const double afterOne = ResidentMiB();
  memo1.setFocus();
  Settle();
  const double idleShare = IdleCpuShare(idleMilliseconds);
  double slowestPress = pressSeconds;
  for (int press = 2; press <= 20; ++press) {
    slowestPress = std::max(slowestPress, SecondsOf([&] { decode.click(); }));
    if (qEnvironmentVariableIsSet("WINDOW_BENCH_EVERY_PRESS"))
      std::printf("press %d: RSS %.0f MiB\n", press, ResidentMiB());
  }
  const double afterTwenty = ResidentMiB();
  std::printf(
      "%2zu MiB link: paste %.2f s, decode %.2f s (slowest of 20 %.2f s), idle CPU %.0f %% of a "
      "core over %.0f s with the caret in the box, RSS after 1 press %.0f MiB, after 20 %.0f MiB\n",
      mebibytes, pasteSeconds, pressSeconds, slowestPress, idleShare * 100,
      idleMilliseconds / 1000.0, afterOne, afterTwenty);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NameApplication();
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_bench MEBIBYTES [IDLE_MILLISECONDS]\n");
    return 2;
  }
  const auto mebibytes = static_cast<std::size_t>(std::atoi(argv[1]));
  const int idleMilliseconds = argc > 2 ? std::atoi(argv[2]) : 10000;
  TForm1 form;
  form.show();
  form.activateWindow();
  QElapsedTimer waited;
  waited.start();
  while (!form.isActiveWindow() && waited.elapsed() < 5000) QApplication::processEvents();
  Settle();
  Measure(form, mebibytes, idleMilliseconds);
  return 0;
}
