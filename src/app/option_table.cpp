/*
 * Copies the option rows, in order, into descriptions without their rules.
 */
#include "app/option_table.h"

std::vector<OptionDescription> OptionTable() {
  std::vector<OptionDescription> table;
  for (const OptionRow& row : kOptionRows) {
    table.push_back({row.name, row.letter, row.argument, row.help, row.words});
  }
  return table;
}
