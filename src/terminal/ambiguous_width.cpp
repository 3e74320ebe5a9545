#include "terminal/ambiguous_width.h"

#include <cctype>

#include "terminal/late_input.h"

namespace {

constexpr int kQuestionRow = 2;

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

struct Position {
  std::size_t length;
  int row;
  int column;
};

// A cursor position answer ESC [ row ; column R at `at`.
std::optional<Position> PositionAnswerAt(std::string_view reply, std::size_t at) {
  if (reply.substr(at, 2) != "\x1b[") return std::nullopt;
  std::size_t end = at + 2;
  int row = 0;
  int column = 0;
  for (; end < reply.size() && IsDigit(reply[end]) && row < 10000; ++end) {
    row = row * 10 + (reply[end] - '0');
  }
  if (end >= reply.size() || reply[end] != ';') return std::nullopt;
  const std::size_t columnStart = ++end;
  for (; end < reply.size() && IsDigit(reply[end]) && column < 10000; ++end) {
    column = column * 10 + (reply[end] - '0');
  }
  if (end == columnStart || end >= reply.size() || reply[end] != 'R') return std::nullopt;
  return Position{end + 1 - at, row, column};
}

}  // namespace

WidthAnswer ReadWidthAnswer(std::string_view reply) {
  WidthAnswer answer;
  // Only what came before the device attributes' answer can answer the
  // position; the last such answer is the terminal's (a key typed before it
  // might look like one, as xterm's Shift+F3 does). On another row than the
  // question's it says nothing of the width, but it is no key either.
  const std::size_t attributesEnd = EndOfDeviceAttributes(reply);
  std::size_t attributesStart = std::string_view::npos;
  if (attributesEnd != std::string_view::npos) {
    attributesStart = reply.rfind("\x1b[?", attributesEnd);
  }
  const std::string_view asked = reply.substr(0, attributesStart);
  std::size_t positionAt = std::string_view::npos;
  std::size_t positionLength = 0;
  for (std::size_t at = asked.find('\x1b'); at != std::string_view::npos;
       at = asked.find('\x1b', at + 1)) {
    if (const auto position = PositionAnswerAt(asked, at)) {
      positionAt = at;
      positionLength = position->length;
      answer.columns =
          position->row == kQuestionRow ? std::optional(position->column - 1) : std::nullopt;
    }
  }
  for (std::size_t at = 0; at < reply.size(); ++at) {
    if (at == positionAt) {
      at += positionLength - 1;
    } else if (at == attributesStart) {
      at = attributesEnd - 1;
    } else {
      answer.rest += reply[at];
    }
  }
  return answer;
}
