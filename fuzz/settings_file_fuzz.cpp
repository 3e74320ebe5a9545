// The settings file reader on arbitrary FSTARTER.INF contents: no crash, the
// file is never changed, and MapPath keeps within 12 characters, ending in a
// slash or holding one whenever it is not empty and had room for it.
#include "config/settings_file.h"
#include "fuzz_support.h"
#include "match/match_settings.h"
#include "support/program_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterFuzzDirectory();
  const std::string_view contents(reinterpret_cast<const char*>(data), size);
  WriteFuzzFile("FSTARTER.INF", contents);
  ResetProgramState();
  LoadSettingsFile();
  const std::string_view mapPath = MatchSettings.MapPath;
  FuzzCheck(mapPath.size() <= 12, "MapPath within 12 characters");
  FuzzCheck(mapPath.empty() || mapPath.size() == 12 || mapPath.find('/') != std::string_view::npos,
            "a slash appended where there was room");
  FuzzCheck(mapPath.find('"') == std::string_view::npos, "MapPath quote-free");
  FuzzCheck(ReadFuzzFile("FSTARTER.INF") == contents, "the settings file is never changed");
  return 0;
}
