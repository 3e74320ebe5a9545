#include "config/last_match_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "dos/durable_replace.h"
#include "dos/failure.h"
#include "dos/file_lock.h"
#include "dos/files.h"
#include "dos/trace_log.h"

namespace {

using namespace failure_place;

constexpr std::string_view kStartValues = "; the menu starts from its start values\n";

// How long a writer waits for another one to finish; far more than a
// replace of a small file takes.
constexpr auto kLockPatience = std::chrono::seconds(2);

std::optional<std::string> AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::string(value);
}

std::optional<std::string> RecordFolder() {
  if (auto state = AbsoluteVariable("XDG_STATE_HOME")) return *state + "/fstarter/";
  if (auto home = AbsoluteVariable("HOME")) return *home + "/.local/state/fstarter/";
  return std::nullopt;
}

constexpr std::string_view kNoFolder =
    "neither XDG_STATE_HOME nor HOME is an absolute path, so there is no record";

// The record's text, or the words of why it cannot be read; a missing file
// is neither.
struct RecordText {
  std::optional<std::string> text;
  std::string why;
};

RecordText ReadRecordText(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 && errno == ENOENT) return {};
  // A FIFO would hold the read until someone wrote to it; a device is no
  // record. A folder is told as the read finds it.
  if (info.st_mode != 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    return {std::nullopt, path + ": not a regular file"};
  }
  try {
    DosFile file = OpenPathForReading(path, kOpenMatchRecord);
    std::string text = ReadUpTo(file, kMostMatchRecordBytes + 1, kReadMatchRecord);
    if (text.size() > kMostMatchRecordBytes) return {std::nullopt, path + " is too large"};
    return {std::move(text), {}};
  } catch (const RuntimeError& failure) {
    // Missing, or its folder: no record yet.
    if (failure.code == dos_error::kFileNotFound || failure.code == dos_error::kPathNotFound) {
      return {};
    }
    return {std::nullopt, failure.words};
  }
}

// Under the lock: the old record read, `latest` put first, and the whole
// replaced durably.
void ReplaceRecord(const std::string& folder, RecordedMatch latest) {
  const std::string path = folder + "last-match";
  std::vector<RecordedMatch> matches;
  // A record that cannot be read or is damaged is not kept: it is this
  // program's own, and only a new one can serve again.
  const RecordText old = ReadRecordText(path);
  if (old.text) {
    if (auto parsed = ParseMatchRecord(*old.text, geteuid() == 0)) matches = std::move(*parsed);
  }
  const std::string text =
      FormatMatchRecord(WithLatestMatch(std::move(matches), std::move(latest)));
  // Under the lock a temporary file is what a killed writer left.
  const std::string tempName = folder + "last-match.tmp";
  RemoveQuietly(tempName);
  DosFile temp = CreateExclusive(tempName, kCreateMatchRecord);
  const ReplaceSteps steps{kSyncMatchRecord, kCloseMatchRecord, kReplaceMatchRecord,
                           kSyncMatchRecordFolder};
  ReplaceDurably(temp, path, folder, steps, [&] { WriteBytes(temp, text, kWriteMatchRecord); });
}

std::string NotRecorded(const std::string& why) {
  TraceLog("the match is not recorded: %s", why.c_str());
  return "fstarter: warning: the match is not recorded for --again: " + why + "\n";
}

}  // namespace

std::optional<std::string> MatchRecordPath() {
  const std::optional<std::string> folder = RecordFolder();
  if (!folder) return std::nullopt;
  return *folder + "last-match";
}

LastMatchLookup ReadLastMatch() {
  const auto line = [](const std::string& why) {
    TraceLog("--again finds no match: %s", why.c_str());
    return LastMatchLookup{std::nullopt,
                           "fstarter: warning: --again: " + why + std::string(kStartValues)};
  };
  const std::optional<std::string> path = MatchRecordPath();
  if (!path) return line(std::string(kNoFolder));
  const RecordText read = ReadRecordText(*path);
  if (!read.text) {
    return line(read.why.empty() ? "no match has been recorded yet (" + *path + ")" : read.why);
  }
  std::vector<std::string> damaged;
  const auto matches = ParseMatchRecord(*read.text, geteuid() == 0, &damaged);
  if (!matches) return line(*path + " is damaged");
  const std::optional<std::string> directory = CurrentDirectory();
  for (const RecordedMatch& match : *matches) {
    if (directory && match.directory == *directory) {
      TraceLog("--again takes the match recorded for %s", directory->c_str());
      return {match, {}};
    }
  }
  // Another directory's damaged section costs only that one.
  if (directory && std::find(damaged.begin(), damaged.end(), *directory) != damaged.end()) {
    return line("the match recorded for this directory in " + *path + " is damaged");
  }
  return line("no match recorded for this directory in " + *path);
}

std::string RecordLastMatch(const MatchValues& match, const NetworkSettingsRecord& network) {
  const std::optional<std::string> folder = RecordFolder();
  if (!folder) return NotRecorded(std::string(kNoFolder));
  const std::optional<std::string> directory = CurrentDirectory();
  if (!directory || directory->find('\n') != std::string::npos) {
    return NotRecorded("the game directory's path cannot be written in it");
  }
  // Root through sudo would leave a record the user could not replace.
  if (geteuid() == 0 && std::getenv("SUDO_UID") != nullptr) {
    return NotRecorded("run as root through sudo (SUDO_UID is set); the user's own runs record");
  }
  try {
    // For this user alone, as the XDG rule asks.
    MakeFolders(*folder, kMakeMatchRecordFolder, 0700);
    if (struct stat info{}; stat(folder->c_str(), &info) == 0 && info.st_uid != geteuid()) {
      return NotRecorded(*folder + " belongs to another user (uid " + std::to_string(info.st_uid) +
                         ")");
    }
    // An ending signal or Ctrl-C acts during the wait, not after it.
    const FileLock lock(*folder + "last-match.lock", kLockPatience, kLockMatchRecord, CheckBreak);
    ReplaceRecord(*folder, RecordedMatch{*directory, match, network});
  } catch (const RuntimeError& failure) {
    return NotRecorded(failure.words);
  }
  TraceLog("the match is recorded for %s in %slast-match", directory->c_str(), folder->c_str());
  return {};
}
