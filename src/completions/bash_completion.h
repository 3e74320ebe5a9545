// The bash completion of fstarter (share/bash-completion/completions/fstarter),
// made from the option table.
#pragma once

#include <string>
#include <vector>

#include "app/option_table.h"

// The whole file: `_fstarter`, registered for `fstarter` with `complete -F`.
std::string BashCompletion(const std::vector<OptionDescription>& table);
