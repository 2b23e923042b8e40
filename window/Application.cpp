#include "Application.h"

#include <linkcoder/Form.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "FormText.h"
#include "version.h"

void NameApplication() {
  QApplication::setApplicationName(QStringLiteral("linkcoder"));
  QApplication::setApplicationVersion(QStringLiteral(LINKCODER_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("linkcoder"));
}

void TranslateQtIntoChinese() {
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  // Without Qt's translations installed its texts stay English.
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  QCoreApplication::installTranslator(translator.release());
}

std::optional<QString> StartingInput(const QStringList& arguments) {
  std::vector<std::u16string> texts;
  for (const QString& argument : arguments) texts.emplace_back(ViewOf(argument));
  const std::optional<std::u16string> text = linkcoder::form::HandedOverText(texts);
  if (!text) return std::nullopt;
  return ToQString(*text);
}

std::optional<int> AnswerHelpOrVersion(int argc, char** argv) {
  // Only a command line with an option pays for parsing it.
  bool hasOption = false;
  for (int i = 1; i < argc; ++i)
    hasOption = hasOption || std::string_view(argv[i]).starts_with('-');
  if (!hasOption) return std::nullopt;
  const QCoreApplication app(argc, argv);
  NameApplication();
  QCommandLineParser parser;
  // Qt's own options are single words after one dash ("-style", "-reverse"),
  // not short options run together.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QStringLiteral(
      "Converts download addresses to Thunder, FlashGet and QQ Xuanfeng links and back."));
  parser.addPositionalArgument(QStringLiteral("link"),
                               QStringLiteral("A link or text to put into the input box."),
                               QStringLiteral("[link]"));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  // Qt's own options, unknown here, are the window's and stop neither --help nor --version.
  parser.parse(QCoreApplication::arguments());
  if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
    std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("linkcoder %s\n", LINKCODER_VERSION);
    return 0;
  }
  return std::nullopt;
}

namespace {

// While the platform starts, the only fatal message is that no display could be reached.
void ReportNoDisplay(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type != QtFatalMsg) return;
  std::fputs(
      "linkcoder: no display to open the window on (is DISPLAY set?); linkcoder-cli converts "
      "links without one\n",
      stderr);
  std::_Exit(1);
}

}  // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
  const QtMessageHandler previous = qInstallMessageHandler(ReportNoDisplay);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  return app;
}
