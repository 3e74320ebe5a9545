// The fish completion of fstarter
// (share/fish/vendor_completions.d/fstarter.fish), made from the option table.
#pragma once

#include <string>
#include <vector>

#include "app/option_table.h"

// The whole file: one `complete -c fstarter` for each option.
std::string FishCompletion(const std::vector<OptionDescription>& table);
