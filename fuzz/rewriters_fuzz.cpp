// Both configuration rewriters on arbitrary file contents and settings.
//
// Properties beyond "no crash": every line that holds no key comes out
// byte-identical apart from its line end, every line of the output ends in
// carriage return and line feed, a Ctrl-Z and everything after it come out
// byte for byte at the end, no temporary file is left, and reading the
// rewritten duke3d.cfg gives back the name and macros that were written
// wherever the file had their lines.
#include <algorithm>
#include <string>
#include <vector>

#include "config/config_lines.h"
#include "config/config_rewriter.h"
#include "config/game_config_reader.h"
#include "dos/files.h"
#include "fuzz_support.h"
#include "match/match_settings.h"
#include "support/program_state.h"

namespace {

// Splits as the readers do: CR, CR LF or a lone LF ends a line, Ctrl-Z ends
// the file; an empty file is one empty line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 26) break;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (i + 1 < text.size() && text[i + 1] != 26) lines.emplace_back();
      continue;
    }
    lines.back().push_back(c);
  }
  return lines;
}

bool HasKey(std::string_view line, bool gameConfig) {
  const std::string_view head = line.substr(0, 255);
  if (!gameConfig) {
    return LineBeginsWith(head, "VECTOR") || LineBeginsWith(head, "COMMTYPE") ||
           LineBeginsWith(head, "NUMPLAYERS");
  }
  return LineBeginsWith(head, "NumberPlayers = ") || LineBeginsWith(head, "PlayerName") ||
         (LineBeginsWith(head, "CommbatMacro#") && head.size() > 13 && head[13] >= '0' &&
          head[13] <= '9');
}

// A text for a name or macro from the input: what the editor could have
// typed (32..122, no double quote).
std::string TypedText(std::string_view source, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length && i < source.size(); ++i) {
    const auto c = static_cast<unsigned char>(source[i]);
    if (c >= 32 && c <= 122 && c != '"') text.push_back(static_cast<char>(c));
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  EnterFuzzDirectory();
  const bool gameConfig = (data[0] & 1) != 0;
  const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string name(gameConfig ? kGameConfigName : kLauncherConfigName);
  WriteFuzzFile(name, input);

  ResetProgramState();
  MatchSettings.OptionValue[1] = static_cast<std::uint8_t>(2 + data[1] % 7);
  MatchSettings.PlayerName = TypedText(input, 10);
  for (std::size_t k = 1; k <= kMacroCount; ++k) {
    MatchSettings.CombatMacro[k] = TypedText(input.substr(std::min(input.size(), k * 3)), 32);
  }
  const MatchSettingsRecord written = MatchSettings;
  if (gameConfig) {
    WriteGameConfig();
  } else {
    WriteLauncherConfig();
  }
  FuzzCheck(!FindEntryIgnoringCase(gameConfig ? kGameConfigTempName : kLauncherConfigTempName),
            "no temporary file left");

  // The text ends at the first Ctrl-Z; the bytes from there on are not text
  // but stay the user's.
  const std::string_view tail = input.substr(std::min(input.find('\x1a'), input.size()));
  std::string output = ReadFuzzFile(name);
  FuzzCheck(output.ends_with(tail), "the bytes from a Ctrl-Z on are copied as they stand");
  output.resize(output.size() - std::min(tail.size(), output.size()));
  FuzzCheck(output.size() >= 2 && output.ends_with("\r\n"), "the text ends with a line end");
  const std::vector<std::string> before = SplitLines(input);
  std::vector<std::string> after;
  for (std::size_t start = 0; start < output.size();) {
    const std::size_t end = output.find("\r\n", start);
    FuzzCheck(end != std::string::npos, "every output line ends in CR LF");
    after.push_back(output.substr(start, end - start));
    start = end + 2;
  }
  FuzzCheck(before.size() == after.size(), "as many lines out as in");
  bool hasName = false;
  bool hasMacro[11] = {};
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (!HasKey(before[i], gameConfig)) {
      FuzzCheck(before[i] == after[i], "a line without a key is carried over unchanged");
      continue;
    }
    const std::string_view head = std::string_view(before[i]).substr(0, 255);
    if (LineBeginsWith(head, "PlayerName")) hasName = true;
    if (LineBeginsWith(head, "CommbatMacro#") && head.size() > 13 && head[13] >= '0' &&
        head[13] <= '9' && !LineBeginsWith(head, "PlayerName")) {
      hasMacro[head[13] - '0' + 1] = true;
    }
  }

  if (gameConfig) {
    ResetProgramState();
    ReadGameConfig();
    FuzzCheck(MatchSettings.PlayerName == (hasName ? written.PlayerName.view() : ""),
              "the name reads back as written");
    for (std::size_t k = 1; k <= kMacroCount; ++k) {
      FuzzCheck(MatchSettings.CombatMacro[k] == (hasMacro[k] ? written.CombatMacro[k].view() : ""),
                "a macro reads back as written");
    }
  }
  return 0;
}
