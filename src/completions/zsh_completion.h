// The zsh completion of fstarter (share/zsh/site-functions/_fstarter), made
// from the option table.
#pragma once

#include <string>
#include <vector>

#include "app/option_table.h"

// The whole file: an autoloadable `_fstarter` for compinit (#compdef).
std::string ZshCompletion(const std::vector<OptionDescription>& table);
