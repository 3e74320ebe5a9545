#include "dos/extended_attributes.h"

#include "dos/fault_injection.h"

#ifdef __linux__

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

namespace {

constexpr const char* kAccessList = "system.posix_acl_access";

// ENOTSUP (EOPNOTSUPP, the same code on Linux): a file system without the
// attribute, or mounted without ACLs. EPERM: one the system will not let
// this user set.
bool Refused(int err) {
  return err == ENOTSUP || err == EOPNOTSUPP || err == EPERM;
}

bool IsCopied(std::string_view name) {
  return name == kAccessList || name.starts_with("user.");
}

// Asks for the size, then for the bytes; an attribute that grew in between
// (ERANGE) is asked for again.
template <typename Fetch>
int Fetched(std::string& bytes, Fetch fetch) {
  for (;;) {
    const ssize_t size = fetch(nullptr, 0);
    if (size < 0) return errno;
    bytes.resize(static_cast<std::size_t>(size));
    const ssize_t got = fetch(bytes.data(), bytes.size());
    if (got >= 0) {
      bytes.resize(static_cast<std::size_t>(got));
      return 0;
    }
    if (errno != ERANGE) return errno;
  }
}

int CopyAttribute(int modelFd, int fileFd, const char* name) {
  std::string value;
  int err = Fetched(value, [&](char* buffer, std::size_t size) {
    return fgetxattr(modelFd, name, buffer, size);
  });
  if (err == ENODATA) return 0;  // removed since it was listed
  if (err == 0 && fsetxattr(fileFd, name, value.data(), value.size(), 0) != 0) err = errno;
  return Refused(err) ? 0 : err;
}

}  // namespace

int CopyAccessListAndUserAttributes(int modelFd, int fileFd) {
  int err = InjectedFault(FileOp::Attributes);
  std::string names;  // each name ended by a NUL
  if (err == 0) {
    err = Fetched(
        names, [&](char* buffer, std::size_t size) { return flistxattr(modelFd, buffer, size); });
  }
  if (err != 0) return Refused(err) ? 0 : err;
  bool modelHasAccessList = false;
  for (std::size_t at = 0; at < names.size();) {
    const std::size_t end = std::min(names.find('\0', at), names.size());
    const std::string name = names.substr(at, end - at);
    at = end + 1;
    if (!IsCopied(name)) continue;  // security.* and trusted.* belong to the system
    modelHasAccessList = modelHasAccessList || name == kAccessList;
    err = CopyAttribute(modelFd, fileFd, name.c_str());
    if (err != 0) return err;
  }
  if (!modelHasAccessList && fremovexattr(fileFd, kAccessList) != 0 && errno != ENODATA &&
      !Refused(errno)) {
    return errno;
  }
  return 0;
}

#else

#include <cerrno>

int CopyAccessListAndUserAttributes(int /*modelFd*/, int /*fileFd*/) {
  const int err = InjectedFault(FileOp::Attributes);
  return err == ENOTSUP || err == EOPNOTSUPP || err == EPERM ? 0 : err;
}

#endif
