#include "support/terminal_answers.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace {

struct Question {
  std::string_view asked;
  std::string_view answer;  // empty: the cursor's position
};

// The answers of a VT100 with advanced video, as tmux gives them.
constexpr Question kQuestions[] = {
    {"\x1b[6n", ""},
    {"\x1b[c", "\x1b[?1;2c"},
    {"\x1b[0c", "\x1b[?1;2c"},
};

// Where a sequence or a UTF-8 character that `bytes` may end in the middle
// of begins; bytes.size() when it ends whole.
std::size_t UnfinishedTail(std::string_view bytes) {
  std::size_t tail = bytes.size();
  const std::size_t escape = bytes.rfind('\x1b');
  if (escape != std::string_view::npos) {
    const std::string_view sequence = bytes.substr(escape);
    bool finished = sequence.size() >= 2;
    if (finished && sequence[1] == '[') {
      finished = std::any_of(sequence.begin() + 2, sequence.end(),
                             [](char c) { return c >= 0x40 && c <= 0x7E; });
    } else if (finished && (sequence[1] == '(' || sequence[1] == ')')) {
      finished = sequence.size() >= 3;
    }
    if (!finished) tail = escape;
  }
  // A UTF-8 lead byte among the last three whose continuation bytes are not all there.
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length > back) tail = std::min(tail, bytes.size() - back);
    break;
  }
  return tail;
}

}  // namespace

std::string TerminalAnswers::To(std::string_view output) {
  pending_ += output;
  std::string answers;
  for (;;) {
    std::size_t first = std::string::npos;
    const Question* asked = nullptr;
    for (const Question& question : kQuestions) {
      const std::size_t at = pending_.find(question.asked);
      if (at < first) first = at, asked = &question;
    }
    if (asked == nullptr) break;
    screen_.Play(std::string_view(pending_).substr(0, first));
    answers += asked->answer.empty() ? "\x1b[" + std::to_string(screen_.CursorRow()) + ";" +
                                           std::to_string(screen_.CursorColumn()) + "R"
                                     : std::string(asked->answer);
    ++asked_;
    pending_.erase(0, first + asked->asked.size());
  }
  // What is whole goes to the model now; a question's start waits for its end.
  const std::size_t played = UnfinishedTail(pending_);
  screen_.Play(std::string_view(pending_).substr(0, played));
  pending_.erase(0, played);
  return answers;
}
