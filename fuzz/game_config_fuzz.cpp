// The game configuration reader on arbitrary duke3d.cfg contents: no crash,
// the values keep within their capacities and never hold a double quote.
#include "config/game_config_reader.h"
#include "fuzz_support.h"
#include "match/match_settings.h"
#include "support/program_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterFuzzDirectory();
  WriteFuzzFile("duke3d.cfg", {reinterpret_cast<const char*>(data), size});
  ResetProgramState();
  ReadGameConfig();
  FuzzCheck(MatchSettings.PlayerName.size() <= 10, "name within 10 characters");
  FuzzCheck(MatchSettings.PlayerName.view().find('"') == std::string_view::npos, "name quote-free");
  for (int k = 1; k <= kMacroCount; ++k) {
    const auto& macro = MatchSettings.CombatMacro[static_cast<std::size_t>(k)];
    FuzzCheck(macro.size() <= 33, "macro within 33 characters");
    FuzzCheck(macro.view().find('"') == std::string_view::npos, "macro quote-free");
  }
  return 0;
}
