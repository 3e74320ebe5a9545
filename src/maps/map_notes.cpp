#include "maps/map_notes.h"

#include <optional>

#include "dos/dos_names.h"
#include "dos/failure.h"
#include "dos/failure_places.h"
#include "dos/files.h"
#include "dos/path_parts.h"

namespace {

constexpr std::size_t kMostBytes = 4096;

// "NAME.MAP" as "NAME.TXT", each letter of the extension in the case of the
// one it replaces.
std::string NotesName(std::string_view mapName) {
  const std::size_t dot = mapName.rfind('.');
  std::string name(mapName.substr(0, dot));
  const std::string_view extension = dot == std::string_view::npos ? "" : mapName.substr(dot + 1);
  name += '.';
  const std::string_view txt = "txt";
  for (std::size_t i = 0; i < txt.size(); ++i) {
    const bool capital = i >= extension.size() || DosUpper(extension[i]) == extension[i];
    name += capital ? DosUpper(txt[i]) : txt[i];
  }
  return name;
}

std::optional<std::string> NotesPath(const std::string& mapPath) {
  const std::string folder = FolderOf(mapPath);
  const std::string name = NotesName(BaseName(mapPath));
  for (const std::string& candidate : {name, DosUpperCased(name), DosLowerCased(name)}) {
    if (KindOfEntry(folder + candidate) == EntryKind::File) return folder + candidate;
  }
  return std::nullopt;
}

std::string Trimmed(std::string line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  line.erase(0, first);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

std::vector<std::string> MapNotes(const std::string& mapPath, std::size_t most) {
  const std::optional<std::string> path = NotesPath(mapPath);
  if (!path) return {};
  std::string text;
  // The panel reports, it never ends the program: notes that cannot be read
  // are no notes.
  try {
    DosFile file = OpenPathForReading(*path, failure_place::kOpenMapFile);
    text = ReadUpTo(file, kMostBytes, failure_place::kReadMapFile);
  } catch (const RuntimeError&) {
    return {};
  }
  text = text.substr(0, text.find('\x1a'));  // a Ctrl-Z ends a DOS text
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t at = 0; at <= text.size() && lines.size() < most; ++at) {
    const char c = at < text.size() ? text[at] : '\n';
    if (c != '\r' && c != '\n') {
      line += c == '\t' ? ' ' : c;
      continue;
    }
    // A last line cut off by the byte limit is kept as far as it goes.
    std::string kept = Trimmed(std::move(line));
    line.clear();
    if (!kept.empty()) lines.push_back(std::move(kept));
  }
  return lines;
}
