// The installed man page: it renders without a warning, has the sections a
// man page is expected to have, and keeps up with the usage and the README.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "support/required_tool.h"

namespace {

std::string ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// The page from its section header to the next one.
std::string Section(const std::string& page, const std::string& name) {
  const std::size_t start = page.find("\n.SH " + name + "\n");
  if (start == std::string::npos) return {};
  const std::size_t end = page.find("\n.SH ", start + 1);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// groff, as man-db renders it, and mandoc, as the BSDs and macOS render it
// (its lint: warnings and errors, a date it cannot read among them).
TEST(ManPage, RendersWithoutWarnings) {
  struct Renderer {
    const char* tool;
    const char* command;
    const char* package;
  };
  for (const Renderer& renderer : {Renderer{"groff", "groff -man -ww -z ", "groff-base"},
                                   Renderer{"mandoc", "mandoc -T lint -W warning ", "mandoc"}}) {
    if (!OnPath(renderer.tool)) {
      return MissingTool(renderer.tool,
                         "scripts/install-deps, Debian package " + std::string(renderer.package));
    }
    const std::string command = renderer.command + std::string(FSTARTER_MAN_PAGE) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string warnings;
    char buffer[512];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      warnings.append(buffer, got);
    EXPECT_EQ(pclose(pipe), 0) << renderer.tool;
    EXPECT_EQ(warnings, "") << renderer.tool;
  }
}

TEST(ManPage, HasTheSectionsInTheirOrderAndTheVersion) {
  const std::string page = ReadWhole(FSTARTER_MAN_PAGE);
  std::size_t previous = 0;
  for (const char* name : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "FILES",
                           "ENVIRONMENT", "EXIT STATUS", "EXAMPLES", "SEE ALSO"}) {
    const std::size_t at = page.find("\n.SH " + std::string(name) + "\n");
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_GT(at, previous) << name;
    previous = at;
  }
  // The date of the version's changelog entry, in the one form every
  // renderer reads.
  EXPECT_TRUE(std::regex_search(
      page, std::regex("^\\.TH FSTARTER 1 [0-9]{4}-[0-9]{2}-[0-9]{2} \"fstarter 1\\.12\"")))
      << page.substr(0, 60);
}

// Every long option --help lists is described under OPTIONS.
TEST(ManPage, DescribesEveryOptionOfTheUsage) {
  const std::string options = Section(ReadWhole(FSTARTER_MAN_PAGE), "OPTIONS");
  const std::string usage = UsageText();
  const std::regex longOption("--([a-z-]+)");
  int seen = 0;
  for (std::sregex_iterator it(usage.begin(), usage.end(), longOption), end; it != end; ++it) {
    std::string escaped = "\\-\\-";
    for (const char c : (*it)[1].str())
      escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(options.find(escaped), std::string::npos) << (*it)[0];
    ++seen;
  }
  EXPECT_GE(seen, 5);
}

// Every status the README names, its table of codes and the statuses of
// the launch and the terminal, has its entry under EXIT STATUS.
TEST(ManPage, ListsEveryExitStatusOfTheReadme) {
  const std::string readme = ReadWhole(FSTARTER_README);
  const std::string statuses = Section(ReadWhole(FSTARTER_MAN_PAGE), "EXIT STATUS");
  std::set<int> codes = {0, 1, 2, 3, 5, 8, 11};  // "What F10 does" and "Terminals"
  const std::regex tableRow("\n\\| ([0-9]{3}) \\|");
  for (std::sregex_iterator it(readme.begin(), readme.end(), tableRow), end; it != end; ++it) {
    codes.insert(std::stoi((*it)[1].str()));
  }
  ASSERT_GT(codes.size(), 10u) << "no table of codes in " << FSTARTER_README;
  for (const int code : codes) {
    EXPECT_NE(statuses.find("\n.B " + std::to_string(code) + "\n"), std::string::npos) << code;
  }
  EXPECT_NE(statuses.find("128+"), std::string::npos);
}

// Every environment variable the program reads by name has its entry under
// ENVIRONMENT, on a .B or .BR line.
TEST(ManPage, NamesEveryEnvironmentVariableTheProgramReads) {
  const std::string environment = Section(ReadWhole(FSTARTER_MAN_PAGE), "ENVIRONMENT");
  std::set<std::string> named;
  const std::regex entry("\n\\.BR? ([^\n]*)");
  for (std::sregex_iterator it(environment.begin(), environment.end(), entry), end; it != end;
       ++it) {
    const std::string line = (*it)[1].str();
    const std::regex word("[A-Z_]+");
    for (std::sregex_iterator w(line.begin(), line.end(), word), wend; w != wend; ++w) {
      named.insert((*w)[0].str());
    }
  }
  std::set<std::string> read;
  const std::regex getenvCall("getenv\\(\"([A-Z_]+)\"\\)");
  for (const auto& file : std::filesystem::recursive_directory_iterator(FSTARTER_SOURCES)) {
    if (file.path().extension() != ".cpp") continue;
    const std::string source = ReadWhole(file.path().c_str());
    for (std::sregex_iterator it(source.begin(), source.end(), getenvCall), end; it != end; ++it) {
      read.insert((*it)[1].str());
    }
  }
  ASSERT_GE(read.size(), 5u) << "no getenv found in " << FSTARTER_SOURCES;
  for (const std::string& variable : read) EXPECT_EQ(named.count(variable), 1u) << variable;
}

}  // namespace
