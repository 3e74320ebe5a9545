#include "dos/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

char DosUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string DosUpperCased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = DosUpper(c);
  return upper;
}

bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (DosUpper(a[i]) != DosUpper(b[i])) return false;
  }
  return true;
}

bool DosNameBefore(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const auto ca = static_cast<unsigned char>(DosUpper(a[i]));
    const auto cb = static_cast<unsigned char>(DosUpper(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool IsForbiddenInName(unsigned char c) {
  return c <= ' ' || std::strchr("\"*+,./:;<=>?[\\]|", c) != nullptr;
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

namespace {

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

}  // namespace

DosFieldForm FieldFormOf(std::string_view nameOrPattern) {
  DosFieldForm form{};
  const auto dot = nameOrPattern.find('.');
  ExpandField(nameOrPattern.substr(0, dot), 8, form.data());
  ExpandField(dot == std::string_view::npos ? std::string_view{} : nameOrPattern.substr(dot + 1), 3,
              form.data() + 8);
  return form;
}

bool MatchesDosPattern(std::string_view name, const DosFieldForm& pattern) {
  const DosFieldForm nameForm = FieldFormOf(name);
  for (std::size_t i = 0; i < nameForm.size(); ++i) {
    if (pattern[i] != '?' && DosUpper(pattern[i]) != DosUpper(nameForm[i])) return false;
  }
  return true;
}

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
  return MatchesDosPattern(name, FieldFormOf(pattern));
}

std::optional<std::string> FindEntryIgnoringCase(std::string_view dosName,
                                                 const std::string& directory) {
  if (dosName.empty()) return std::nullopt;
  const std::string exact(dosName);
  struct stat info {};
  if (lstat((directory + exact).c_str(), &info) == 0) return exact;
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(listing)) {
    if (SameDosName(entry->d_name, dosName)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(listing);
  return found;
}

std::string ResolveDosName(std::string_view dosName) {
  auto found = FindEntryIgnoringCase(dosName);
  return found ? *found : std::string(dosName);
}
