// The join's check that the host's IPX server is there, made before DOSBox
// starts: DOSBox itself would start the launcher whether or not its
// `ipxnet connect` reached anyone, and the match would then never begin.
#pragma once

#include <string>

// Waits, on the menu's screen (the console is still held), until an IPX
// server answers at `host` (a host name or an IPv4 address, already checked
// to hold only such characters) on UDP `port`, and returns the dotted IPv4
// address that answered: the one DOSBox is then told to connect to, so what
// was checked is what DOSBox uses. It never returns otherwise: a host that
// does not resolve, no answer in time, or ESC end the program with a
// ProgramEnd of status 2 and its one line for standard error.
std::string WaitForIpxServer(const std::string& host, int port);
