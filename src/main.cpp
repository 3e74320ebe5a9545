// fstarter: sets up a multiplayer match of Duke Nukem 3D and starts the
// game's multiplayer launcher. Run it in the game's directory.
#include <cstdlib>

#include "app/apply_command_line.h"
#include "app/exit_status.h"
#include "app/options.h"
#include "app/run_fstarter.h"
#include "console/shown_name.h"
#include "console/text_output.h"
#include "dos/standard_streams.h"
#include "terminal/run_on_terminal.h"
#include "terminal/standard_output_text.h"

int main(int argc, char* argv[]) {
  GuardStandardStreams();
  // What --list-maps and --show-map print for: only here is the terminal known.
  TextOutput = StandardOutputText();
  FilterTextForTerminals([](std::string_view text) { return ShownLines(text, TextOutput.utf8); });
  // The command line first: --help, --version and a wrong option need no
  // terminal, and leave the directory as it is.
  const CommandLineOutcome outcome = ApplyCommandLine(
      ParseCommandLine(argc, argv, std::getenv("FSTARTER_DOSBOX"), std::getenv("FSTARTER_LOG")));
  if (outcome.endStatus) return ExitStatusAfterOutput(*outcome.endStatus);
  return ExitStatusAfterOutput(RunOnTerminal([&] { return RunFstarter(outcome.launch); }));
}
