// What a file carries beside its bytes, owner and permission bits, that a
// rewrite by rename would otherwise drop: on Linux its POSIX access list
// (the ACL, stored as the attribute system.posix_acl_access) and the user's
// own extended attributes (user.*). With an access list the group bits of the
// mode are the list's mask, so a new file given the bits alone would let the
// owning group do what only the named users and groups may: the list goes
// with the file, as editors that keep ACLs copy it.
//
// Elsewhere (macOS, the BSDs: other calls and other lists) nothing is copied.
// A file system that keeps no such attributes, or refuses to set one
// (ENOTSUP, EPERM), leaves the file with the permission bits alone, as
// before, and nothing is said: the user asked for a match, not for ACLs.
#pragma once

// Gives the file open as `fileFd` the access list and user attributes of the
// file open as `modelFd`, and no access list when the model has none (a new
// file may inherit one from its folder's default list). 0, or the errno of a
// failure that is not a refusal (EIO, ENOSPC). Passes the fault injection
// seam as FileOp::Attributes. Called before the permission bits are set,
// since setting an access list sets the group bits to its mask.
int CopyAccessListAndUserAttributes(int modelFd, int fileFd);
