// linkcoder-cli: the link converter for scripts and batches.
#include <exception>
#include <string>
#include <utility>

#include "CliOptions.h"
#include "ExitStatus.h"
#include "LineMode.h"
#include "Locale.h"
#include "Messages.h"
#include "RawConverter.h"
#include "Scan.h"
#include "StandardStreams.h"
#include "Usage.h"
#include "version.h"

namespace cli = linkcoder::cli;

int main(int argc, char** argv) {
  // A reader that stops early ends the program through OutputClosed, so that
  // it leaves quietly with status 0.
  cli::PrepareStandardStreams();
  // Arguments are read, and messages written, in the locale's character set;
  // messages are in its language.
  cli::LocaleCharset charset = cli::LocaleCharset::FromEnvironment();
  cli::UseUserLanguage();
  cli::FdWriter out(cli::kStandardOutput, cli::Tr("standard output"));
  cli::FdWriter::Recoder recode;
  if (!charset.PassesThrough())
    recode = [&charset](std::string_view text) { return charset.FromUtf8(text); };
  cli::FdWriter errors(cli::kStandardError, cli::Tr("standard error"), std::move(recode),
                       cli::FdWriter::OnFailure::Drop);
  // One file or terminal: the messages stand between the results they are about.
  if (cli::SameFile(cli::kStandardOutput, cli::kStandardError)) errors.JoinTo(out);
  try {
    const cli::Utf8Arguments arguments(charset, argc, argv);
    const cli::CliOptions options = cli::ParseCliOptions(arguments.View());
    switch (options.command) {
      case cli::Command::Help:
        out.Write(charset.FromUtf8(cli::UsageText()));
        out.Flush();
        return cli::kSuccess;
      case cli::Command::Version:
        out.Write("linkcoder-cli " LINKCODER_VERSION "\n");
        out.Flush();
        return cli::kSuccess;
      case cli::Command::Scan:
        // A file is opened by the bytes it was named with, whatever the locale.
        return cli::ScanLinks(options, cli::kStandardInput, out, errors,
                              [&charset](std::string_view path) { return charset.FromUtf8(path); });
      case cli::Command::Convert:
      case cli::Command::Encode:
      case cli::Command::Decode:
        return options.raw ? cli::ConvertRaw(options, cli::kStandardInput, out, errors)
                           : cli::ConvertInLines(options, cli::kStandardInput, out, errors);
    }
  } catch (const cli::UsageError& error) {
    errors.Write(cli::Format("linkcoder-cli: %s\n%s\n", error.what(),
                             cli::Tr("Try 'linkcoder-cli --help' for more information.")));
    return cli::kUsageError;
  } catch (const cli::OutputClosed&) {
    return cli::kSuccess;
  } catch (const std::exception& error) {
    errors.Write(cli::Format("linkcoder-cli: %s\n", error.what()));
    return cli::kStreamFailed;
  }
  return cli::kSuccess;
}
