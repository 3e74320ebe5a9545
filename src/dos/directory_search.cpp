#include "dos/directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "dos/failure.h"
#include "dos/fault_injection.h"
#include "dos/files.h"

namespace {

struct FoundEntry {
  std::array<char, 13> name;  // zero-terminated
  std::uint8_t length;
  std::uint8_t attribute;
  std::string_view Name() const { return {name.data(), length}; }
};

struct Search {
  std::vector<FoundEntry> found;
  std::size_t next = 0;
};

Search search;

bool IsForbiddenInName(unsigned char c) {
  return c <= ' ' || std::strchr("\"*+,./:;<=>?[\\]|", c) != nullptr;
}

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// A directory DOS could name: names of allowed characters, dots and
// separators. DOS finds no path with a blank or a character such as < > | in
// it, so neither does this search.
bool IsDosDirectory(std::string_view directory) {
  for (char c : directory) {
    if (!IsSeparator(c) && c != '.' && IsForbiddenInName(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

// Orders names regardless of letter case; names that differ only in case
// (possible here, not on DOS) keep a fixed order by their bytes.
bool NameBefore(const FoundEntry& a, const FoundEntry& b) {
  const std::string_view x = a.Name();
  const std::string_view y = b.Name();
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
    const auto cx = static_cast<unsigned char>(DosUpper(x[i]));
    const auto cy = static_cast<unsigned char>(DosUpper(y[i]));
    if (cx != cy) return cx < cy;
  }
  if (x.size() != y.size()) return x.size() < y.size();
  return x < y;
}

// One field of the DOS name form: `width` characters, blank-padded; a '*'
// fills the rest with '?', and characters beyond the width are dropped.
void ExpandField(std::string_view text, std::size_t width, char* field) {
  std::size_t i = 0;
  for (; i < width && i < text.size(); ++i) {
    if (text[i] == '*') break;
    field[i] = text[i];
  }
  const char fill = (i < width && i < text.size()) ? '?' : ' ';
  for (; i < width; ++i) field[i] = fill;
}

// The 11-character form "NAME    EXT" of a name or a name pattern.
std::array<char, 11> FieldForm(std::string_view text) {
  std::array<char, 11> form{};
  const auto dot = text.find('.');
  ExpandField(text.substr(0, dot), 8, form.data());
  ExpandField(dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1), 3,
              form.data() + 8);
  return form;
}

// The entry of `directory` named `component` regardless of letter case (an
// exact match wins), or `component` itself when there is none.
std::string ResolveComponent(const std::string& directory, const std::string& component) {
  if (component == "." || component == "..") return directory + component;
  return directory + FindEntryIgnoringCase(component, directory).value_or(component);
}

std::uint8_t AttributeOf(int directoryFd, const dirent& entry) {
  if (entry.d_type == DT_DIR) return file_attribute::kDirectory;
  if (entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN) {
    // A link counts as what it leads to; a broken link or a loop as a file.
    struct stat info {};
    if (fstatat(directoryFd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode)) {
      return file_attribute::kDirectory;
    }
  }
  return file_attribute::kArchive;
}

void FillRecord(const FoundEntry& entry, FindFileRecord& record) {
  record.attribute = entry.attribute;
  std::memcpy(record.name.data(), entry.name.data(), entry.length + 1u);
}

}  // namespace

std::string DirectoryAsNamedOnDisk(std::string_view part) {
  std::string path;
  std::size_t begin = 0;
  if (!part.empty() && IsSeparator(part[0])) {
    path = "/";
    begin = 1;
  }
  while (begin < part.size()) {
    std::size_t end = begin;
    while (end < part.size() && !IsSeparator(part[end])) ++end;
    if (end > begin) {
      path = ResolveComponent(path, std::string(part.substr(begin, end - begin))) + "/";
    }
    begin = end + 1;
  }
  return path;
}

bool IsDosName(std::string_view name) {
  const auto dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;
  const auto allowed = [](char c) { return !IsForbiddenInName(static_cast<unsigned char>(c)); };
  return std::all_of(base.begin(), base.end(), allowed) &&
         std::all_of(extension.begin(), extension.end(), allowed);
}

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
  const auto nameForm = FieldForm(name);
  const auto patternForm = FieldForm(pattern);
  for (std::size_t i = 0; i < nameForm.size(); ++i) {
    if (patternForm[i] != '?' && DosUpper(patternForm[i]) != DosUpper(nameForm[i])) return false;
  }
  return true;
}

int FindFirst(const char* pattern, std::uint8_t attributeMask, FindFileRecord& record) {
  EndDirectorySearch();
  if (const int err = InjectedFault(FileOp::FindFirst); err != 0) {
    return DosCodeForErrno(err, false);
  }
  const std::string_view text(pattern);
  std::size_t split = text.size();
  while (split > 0 && !IsSeparator(text[split - 1])) --split;
  const std::string_view directoryPart = text.substr(0, split);
  const std::string_view namePattern = text.substr(split);
  // "C:" and the like: there are no drives here.
  if (directoryPart.size() >= 2 && directoryPart[1] == ':') return dos_error::kPathNotFound;
  if (namePattern.size() >= 2 && namePattern[1] == ':') return dos_error::kPathNotFound;
  if (!IsDosDirectory(directoryPart)) return dos_error::kPathNotFound;

  const std::string directory = DirectoryAsNamedOnDisk(directoryPart);
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) {
    const int err = errno;
    return err == ENOENT ? dos_error::kPathNotFound : DosCodeForErrno(err, false);
  }
  const int directoryFd = dirfd(listing);
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name(entry->d_name);
    if (!IsDosName(name) || !MatchesDosPattern(name, namePattern)) continue;
    const std::uint8_t attribute = AttributeOf(directoryFd, *entry);
    if ((attribute & file_attribute::kDirectory) != 0 &&
        (attributeMask & file_attribute::kDirectory) == 0) {
      continue;
    }
    FoundEntry found{{}, static_cast<std::uint8_t>(name.size()), attribute};
    std::memcpy(found.name.data(), name.data(), name.size());
    search.found.push_back(found);
  }
  closedir(listing);
  std::sort(search.found.begin(), search.found.end(), NameBefore);
  return FindNext(record);
}

int FindNext(FindFileRecord& record) {
  if (search.next >= search.found.size()) {
    EndDirectorySearch();
    return dos_error::kNoMoreFiles;
  }
  FillRecord(search.found[search.next++], record);
  return 0;
}

void EndDirectorySearch() {
  search = Search{};
}
