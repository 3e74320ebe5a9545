// The lines --find and --lan print for the hosts a search found: columns
// that line up on a terminal, fields between tabs for a script. The names
// come from other machines, so they go out only as ShownNameUtf8 makes
// them: no byte of theirs reaches the terminal as it stands, and a tab or a
// newline in one cannot make a field or a line of its own.
#pragma once

#include <string>
#include <vector>

#include "net/lan_search.h"

// The head of the columns, for a terminal only.
std::string FoundHostsHead();

// One host's line, with its newline: `columns` on a terminal (the names cut
// to their columns), else address, port, name, map, players in and wanted
// between tabs. `utf8`: the names' bytes as their glyphs, else as ASCII.
std::string FoundHostLine(const FoundHost& host, bool columns, bool utf8);

// What --lan says when it cannot choose: the one line for none, or the
// hosts and how to pick one.
std::string NoHostLine(const std::string& problem);
std::string SeveralHostsText(const std::vector<FoundHost>& hosts, bool columns, bool utf8);

// The --join argument that reaches a host found on `port`.
std::string JoinCommandFor(const FoundHost& host, int port);
