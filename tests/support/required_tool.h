// What a test needs from the machine and cannot make itself: a program on
// PATH (tmux, nasm, DOSBox, setsid), a pseudo-terminal, the built program.
// Without it a test skips on a developer's machine; under CI=true it fails,
// naming the tool and how to install it, so that a missing install step
// cannot hide behind a skipped test.
//
// Use from a test body or a fixture's SetUp, which it then ends:
//   if (!OnPath("tmux")) return MissingTool("tmux", "apt-get install tmux");
#pragma once

#include <string_view>

// Whether the run is a CI run: CI set, and not to "", "0" or "false".
bool RunningUnderCi();

// Whether an executable `name` is in a directory of PATH.
bool OnPath(std::string_view name);

// Fails the current test under CI, else skips it, with a message that names
// `tool` and `installStep`.
void MissingTool(std::string_view tool, std::string_view installStep);

// Whether the test support's Linux-only parts (network namespaces, the
// extended attributes' tools) are built: CMake's FSTARTER_LINUX_TESTS, on
// where the system is Linux and off elsewhere (macOS, the BSDs).
#ifdef FSTARTER_LINUX_TESTS
inline constexpr bool kLinuxTests = true;
#else
inline constexpr bool kLinuxTests = false;
#endif

// Skips the current test, under CI too, saying why: what it needs is not
// there on this kind of system or in this build, and no install step
// brings it. Use like MissingTool.
void NotHere(std::string_view what, std::string_view why);
