#include "support/terminal_answers.h"

#include <algorithm>
#include <cstddef>

namespace {

struct Question {
  std::string_view asked;
  std::string_view answer;
};

// The answers of a VT100 with advanced video, as tmux gives them.
constexpr Question kQuestions[] = {
    {"\x1b[6n", "\x1b[1;1R"},
    {"\x1b[c", "\x1b[?1;2c"},
    {"\x1b[0c", "\x1b[?1;2c"},
};
constexpr std::size_t kLongestQuestion = 4;

}  // namespace

std::string TerminalAnswers::To(std::string_view output) {
  const std::string seen = tail_ + std::string(output);
  std::string answers;
  for (std::size_t at = 0; at < seen.size(); ++at) {
    for (const Question& question : kQuestions) {
      if (seen.compare(at, question.asked.size(), question.asked) == 0) {
        answers += question.answer;
        ++asked_;
        at += question.asked.size() - 1;
        break;
      }
    }
  }
  // Keep what may be the start of a question; a whole one kept would be
  // answered twice, so at most one byte less than the longest.
  const std::size_t keep = std::min(seen.size(), kLongestQuestion - 1);
  tail_ = seen.substr(seen.size() - keep);
  for (const Question& question : kQuestions) {
    const auto end = tail_.rfind(question.asked);
    if (end != std::string::npos) tail_.erase(0, end + question.asked.size());
  }
  return answers;
}
