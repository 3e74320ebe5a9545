#include "launch/dry_run.h"

#include <string>
#include <vector>

#include "config/config_rewriter.h"
#include "console/console.h"
#include "dos/failure.h"
#include "dos/program_execution.h"
#include "launch/command_line.h"
#include "launch/network_launch.h"
#include "launch/shell_words.h"
#include "maps/map_check.h"

namespace {

std::string ChangesOf(const RewritePreview& preview) {
  if (preview.changes.empty()) return preview.path + ": no change\n";
  std::string text;
  for (const ChangedLine& line : preview.changes) {
    const std::string where = preview.path + ":" + std::to_string(line.number) + ": ";
    text += where + "-" + line.before + "\n";
    text += where + "+" + line.after + "\n";
  }
  return text;
}

}  // namespace

void ShowLaunch() {
  // In the launch's order, so a failure is the one F10 would meet first.
  std::string text = ChangesOf(PreviewLauncherConfig());
  text += ChangesOf(PreviewGameConfig());
  const ProgramKind launcher = PrepareLaunchCommand();
  const ProgramStart start =
      PrepareProgram(LauncherPath, launcher, CommandLine, PlannedTunnel(launcher));
  ClearScreen();
  if (start.refusal.dosCode != 0) {
    throw ProgramEnd{start.refusal.dosCode, "fstarter: " + start.refusal.reason + "\n", text};
  }
  // The file that would be started, as the line's first word, so the line
  // runs the same program wherever it is pasted.
  std::vector<std::string> words = start.arguments;
  words.front() = start.program;
  // The warning F10 gives about the chosen map, where F10 gives it: on
  // standard error, with the launch.
  const std::string warning =
      ChosenMapProblem(launcher == ProgramKind::Dos ? MapPathForm::Dos : MapPathForm::Native);
  throw ProgramEnd{0, warning, text + ShellLine(words) + "\n"};
}
