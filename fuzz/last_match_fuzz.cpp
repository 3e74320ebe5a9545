// The record of the last match on arbitrary contents, read as --again reads
// it and then written as F10 writes it: no crash; what is read keeps to the
// options' rules; a record that reads writes back the same; F10's record
// always reads back, with this directory first and at most 100 in it.
#include <cstdlib>
#include <filesystem>

#include "config/last_match_file.h"
#include "fuzz_support.h"
#include "match/match_record.h"
#include "support/program_state.h"

namespace {

bool WithinTheRules(const RecordedMatch& read) {
  const MatchValues& match = read.match;
  return match.players >= 2 && match.players <= 8 && match.episode >= 1 && match.episode <= 3 &&
         match.level >= 1 && match.level <= LastLevel(match.episode) && match.skill >= 1 &&
         match.skill <= 4 && match.respawn < kRespawnWords.size() &&
         match.type < kGameTypeWords.size() && match.map.size() <= 12 &&
         read.directory.find('\n') == std::string::npos &&
         (read.network.role == NetworkSettingsRecord::None ||
          (read.network.port >= 1 && read.network.port <= 65535 &&
           (read.network.role == NetworkSettingsRecord::Join ||
            read.network.port >= kLowestHostPort) &&
           read.network.waitSeconds >= 1 && read.network.waitSeconds <= kLongestJoinWait));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterFuzzDirectory();
  static const bool stateHomeSet = [] {
    std::filesystem::create_directories("state/fstarter");
    setenv("XDG_STATE_HOME", (std::filesystem::current_path() / "state").c_str(), 1);
    return true;
  }();
  (void)stateHomeSet;
  const std::string_view contents(reinterpret_cast<const char*>(data), size);
  WriteFuzzFile("state/fstarter/last-match", contents);
  ResetProgramState();

  const auto parsed = ParseMatchRecord(contents);
  if (parsed) {
    for (const RecordedMatch& read : *parsed) FuzzCheck(WithinTheRules(read), "within the rules");
    FuzzCheck(parsed->size() <= kMostRecordedDirectories, "at most 100 directories");
    FuzzCheck(ParseMatchRecord(FormatMatchRecord(*parsed)) == parsed, "written back the same");
  }
  const LastMatchLookup lookup = ReadLastMatch();
  FuzzCheck(lookup.match.has_value() != !lookup.problem.empty(), "a match or one line");
  if (lookup.match) FuzzCheck(WithinTheRules(*lookup.match), "the lookup within the rules");

  MatchValues latest;
  latest.players = 5;
  FuzzCheck(RecordLastMatch(latest, {}).empty(), "F10 records");
  const auto written = ParseMatchRecord(ReadFuzzFile("state/fstarter/last-match"));
  FuzzCheck(written && !written->empty() && written->front().match == latest &&
                written->size() <= kMostRecordedDirectories,
            "F10's record reads back, this directory first");
  return 0;
}
