// Reading DOS text files line by line, as the Pascal runtime reads them.
//
// A line ends at a carriage return (a line feed right after it belongs to the
// line end) or at a lone line feed, since files with Unix line ends are
// common here. A Ctrl-Z or the physical end ends the file. Lines come back
// whole, whatever their length: readers keep the first 255 characters, the
// rewriter carries long lines over intact. Reading is buffered, so memory
// does not grow with the file (only with its longest line).
#pragma once

#include <string>
#include <string_view>

#include "dos/files.h"

class TextFileReader {
 public:
  TextFileReader(DosFile& file, FailurePlace readPlace) : file_(file), place_(readPlace) {}

  // True when no line is left: the physical end, or a Ctrl-Z next.
  bool AtEnd();

  // Reads the next line without its line end. At the end it gives an empty
  // line, as Readln does, so a read before the end test sees one line. Of a
  // line longer than `keep` only the first `keep` characters are kept; the
  // rest is skipped.
  std::string ReadLine(std::size_t keep = static_cast<std::size_t>(-1));

  // Reads at most `limit` characters of the current line into `piece`, which
  // it empties first. True when the line ends there (its line end consumed);
  // false when more of the same line follows. A copy reads a line of any
  // length piece by piece, so its memory does not grow with the line.
  bool ReadLinePiece(std::string& piece, std::size_t limit);

  // True when the next byte is a Ctrl-Z: the text has ended, but the file
  // holds more, which a copy of the file must keep.
  bool AtCtrlZ();

  // The bytes already read from the file but not yet taken, which are taken
  // now; the rest of the file is read from it directly.
  std::string_view TakeBuffered();

 private:
  bool Fill();  // false at the physical end

  DosFile& file_;
  FailurePlace place_;
  char buffer_[8192];
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool physicalEnd_ = false;
};

// The longest line a text holds; longer lines are cut to it where a value is
// read.
inline constexpr std::size_t kLineCapacity = 255;
