/*
 * Reports that there is no terminal device and returns 1 without calling `program`.
 */
#include "platform/terminal_device.h"

#include "platform/standard_streams.h"

int RunOnTerminal(int (*program)()) {
  (void)program;
  WriteStandardError("fstarter: no terminal device in this build\n");
  return 1;
}
