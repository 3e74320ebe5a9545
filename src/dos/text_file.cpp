/*
 * Splits a file into lines from one buffer, of which start_ to end_ is the part not yet taken. The
 * reading methods go through Fill, which reads more only when that part is empty, so
 * buffer_[start_] is valid whenever it returns true.
 */
#include "dos/text_file.h"

#include <algorithm>

namespace {
constexpr char kCtrlZ = 26;
}

bool TextFileReader::Fill() {
  if (start_ < end_) return true;
  if (physicalEnd_) return false;
  start_ = 0;
  end_ = ReadBytes(file_, buffer_, sizeof buffer_, place_);
  if (end_ == 0) physicalEnd_ = true;
  return end_ > 0;
}

bool TextFileReader::AtEnd() {
  return !Fill() || buffer_[start_] == kCtrlZ;
}

bool TextFileReader::AtCtrlZ() {
  return Fill() && buffer_[start_] == kCtrlZ;
}

std::string_view TextFileReader::TakeBuffered() {
  const std::string_view rest(buffer_ + start_, end_ - start_);
  start_ = end_;
  return rest;
}

std::string TextFileReader::ReadLine(std::size_t keep) {
  std::string line;
  while (Fill()) {
    // Take the run of ordinary characters at once; stop at a line end or Ctrl-Z.
    std::size_t stop = start_;
    while (stop < end_ && buffer_[stop] != '\r' && buffer_[stop] != '\n' &&
           buffer_[stop] != kCtrlZ) {
      ++stop;
    }
    if (line.size() < keep)
      line.append(buffer_ + start_, std::min(stop - start_, keep - line.size()));
    start_ = stop;
    // The buffer ran out in mid-line: the next Fill brings the rest, which is appended to the same
    // line.
    if (start_ == end_) continue;
    const char c = buffer_[start_];
    if (c == kCtrlZ) return line;  // the Ctrl-Z stays: the file ends here
    ++start_;
    // The line feed may be the first byte of the next buffer, hence the Fill before looking.
    if (c == '\r' && Fill() && buffer_[start_] == '\n') ++start_;
    return line;
  }
  return line;
}

bool TextFileReader::ReadLinePiece(std::string& piece, std::size_t limit) {
  piece.clear();
  while (Fill()) {
    const char c = buffer_[start_];
    if (c == kCtrlZ) return true;  // as in ReadLine, the Ctrl-Z stays
    if (c == '\n' || c == '\r') {
      ++start_;
      if (c == '\r' && Fill() && buffer_[start_] == '\n') ++start_;
      return true;
    }
    // Tested after the line end: with a limit of 3, "abc" and its line end give true at once,
    // while "abcd" gives false and leaves the "d".
    if (piece.size() == limit) return false;
    piece.push_back(c);
    ++start_;
  }
  return true;
}
