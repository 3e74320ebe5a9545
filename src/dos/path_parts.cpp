/*
 * Both functions cut just after the last '/', so folder and name joined give the path back.
 */
#include "dos/path_parts.h"

std::string FolderOf(std::string_view path) {
  return std::string(path.substr(0, path.size() - BaseName(path).size()));
}

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
