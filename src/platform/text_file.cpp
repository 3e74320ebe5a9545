/*
 * Reads lines through a buffer, ending them at LF, CR or CR LF and the text at the first Ctrl-Z.
 * Every look at the buffer follows a call of Fill, so a line or a CR LF pair may straddle two
 * loads.
 */
#include "platform/text_file.h"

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

std::string TextFileReader::ReadLine() {
  std::string line;
  while (Fill()) {
    const char c = buffer_[start_];
    if (c == kCtrlZ) return line;  // the Ctrl-Z stays: the file ends here
    ++start_;
    if (c == '\n') return line;
    if (c == '\r') {
      if (Fill() && buffer_[start_] == '\n') ++start_;
      return line;
    }
    line.push_back(c);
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
    // The character is not consumed, so the next call goes on with it: "abcdef" with limit 4 gives
    // "abcd" and false, then "ef" and true.
    if (piece.size() == limit) return false;
    piece.push_back(c);
    ++start_;
  }
  return true;
}
