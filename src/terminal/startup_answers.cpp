#include "terminal/startup_answers.h"

#include "terminal/ambiguous_width.h"
#include "terminal/late_input.h"

namespace {
// The position's answer and the device attributes' are a few dozen bytes;
// keys typed before them need not be kept.
constexpr std::size_t kKept = 192;
}  // namespace

void StartupAnswers::Take(std::string_view bytes) {
  if (answered_) return;
  seen_.append(bytes);
  const std::size_t end = EndOfDeviceAttributes(seen_);
  if (end == std::string::npos) {
    if (seen_.size() > kKept) seen_.erase(0, seen_.size() - kKept);
    return;
  }
  answered_ = true;
  const std::string_view answers = std::string_view(seen_).substr(0, end);
  columns_ = ReadWidthAnswer(answers).columns;
  toldColour_ = answers.find("\x1b]4;19;rgb:") != std::string_view::npos;
  seen_.clear();
  seen_.shrink_to_fit();
}
