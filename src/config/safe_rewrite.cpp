#include "config/safe_rewrite.h"

#include "config/config_lines.h"
#include "dos/durable_replace.h"
#include "dos/failure.h"
#include "dos/files.h"
#include "dos/path_parts.h"
#include "dos/text_file.h"
#include "dos/trace_log.h"

namespace {

// Output is gathered into pieces of about this size before it is written.
constexpr std::size_t kOutputPiece = 8192;

using namespace failure_place;

FailurePlace PlaceOf(const ConfigFileNames& file, RewriteStep step) {
  return RewritePlace(file.placeBase, step);
}

const LineReplacement* ReplacementFor(std::string_view head,
                                      std::span<const LineReplacement> replacements) {
  for (const LineReplacement& replacement : replacements) {
    if (LineBeginsWith(head, replacement.key)) return &replacement;
  }
  return nullptr;
}

// Where a rewrite writes: the file itself, where a link leads, and the folder
// beside it ("" for the current directory) that holds its temporary file.
struct RewriteTarget {
  std::string path;
  std::string folder;
};

// A link whose chain ends nowhere keeps its own name, so that opening it
// reports the dangling link or the loop. The name is the stored one, since the
// rename gives the file the name it is told.
RewriteTarget TargetOf(const ConfigFileNames& file) {
  std::string path = ResolveDosName(file.name);
  if (auto target = LinkTarget(path)) path = std::move(*target);
  path = StoredPath(path);
  return {path, FolderOf(path)};
}

RewriteTarget CheckedTarget(const ConfigFileNames& file) {
  RewriteTarget target = TargetOf(file);
  // A file left under the temporary name may be the only good copy from an
  // earlier failed run: it is never overwritten or removed.
  if (const auto inTheWay = FindEntryIgnoringCase(file.tempName, target.folder)) {
    RaiseRuntimeError(dos_error::kAccessDenied, PlaceOf(file, kTempNameInTheWay),
                      "cannot rewrite " + std::string(file.name) + ": " + target.folder +
                          *inTheWay +
                          " is in the way; it may be the only good copy left by an earlier run: "
                          "move it away");
  }
  if (IsReadOnlyFile(target.path)) {
    RaiseRuntimeError(dos_error::kAccessDenied, PlaceOf(file, kOpenOld),
                      "cannot rewrite " + target.path + ": it is read-only");
  }
  return target;
}

// Everything from a Ctrl-Z on, byte for byte: the readers stop there, but the
// bytes belong to the user.
void CopyRest(DosFile& input, TextFileReader& reader, DosFile& output, std::string& pending,
              FailurePlace readPlace, FailurePlace writePlace) {
  pending += reader.TakeBuffered();
  char buffer[kOutputPiece];
  for (;;) {
    WriteBytes(output, pending, writePlace);
    pending.clear();
    const std::size_t got = ReadBytes(input, buffer, sizeof buffer, readPlace);
    if (got == 0) return;
    pending.assign(buffer, got);
  }
}

// Copies `input` to `output` line by line, replacing the lines whose first
// 255 characters begin with a key. As the DOS copy does, a line is read before
// the end is tested, so an empty input gives one empty line.
void CopyReplacingLines(DosFile& input, DosFile& output,
                        std::span<const LineReplacement> replacements, FailurePlace readPlace,
                        FailurePlace writePlace) {
  TextFileReader reader(input, readPlace);
  std::string pending;
  std::string piece;
  auto writeWhenFull = [&] {
    if (pending.size() < kOutputPiece) return;
    WriteBytes(output, pending, writePlace);
    pending.clear();
  };
  do {
    bool lineEnded = reader.ReadLinePiece(piece, kLineCapacity);
    const LineReplacement* replacement = ReplacementFor(piece, replacements);
    if (replacement != nullptr) {
      TraceLog("%s: %s -> %s", output.name.c_str(), piece.c_str(), replacement->line.c_str());
    }
    pending += replacement != nullptr ? std::string_view(replacement->line) : piece;
    while (!lineEnded) {  // the rest of a long line: carried over, or dropped with a replaced line
      writeWhenFull();
      lineEnded = reader.ReadLinePiece(piece, kOutputPiece);
      if (replacement == nullptr) pending += piece;
    }
    pending += "\r\n";
    writeWhenFull();
  } while (!reader.AtEnd());
  if (reader.AtCtrlZ()) CopyRest(input, reader, output, pending, readPlace, writePlace);
  if (!pending.empty()) WriteBytes(output, pending, writePlace);
}

}  // namespace

void CheckRewritable(const ConfigFileNames& file) {
  CheckedTarget(file);
}

void RewriteConfigFile(const ConfigFileNames& file, std::span<const LineReplacement> replacements) {
  const RewriteTarget target = CheckedTarget(file);
  DosFile old = OpenPathForReading(target.path, PlaceOf(file, kOpenOld));
  DosFile temp =
      CreateExclusive(target.folder + std::string(file.tempName), PlaceOf(file, kCreateTemp));
  const ReplaceSteps steps{PlaceOf(file, kSyncTemp), PlaceOf(file, kCloseTemp),
                           PlaceOf(file, kReplaceOld), PlaceOf(file, kSyncDirectory)};
  ReplaceDurably(temp, old.name, target.folder, steps, [&] {
    CopyReplacingLines(old, temp, replacements, PlaceOf(file, kReadOld), PlaceOf(file, kWriteTemp));
    CopyOwnerAndPermissions(old, temp, PlaceOf(file, kSetPermissions));
    CloseFile(old, PlaceOf(file, kCloseOld));
  });
}

RewritePreview PreviewRewrite(const ConfigFileNames& file,
                              std::span<const LineReplacement> replacements) {
  const RewriteTarget target = CheckedTarget(file);
  RewritePreview preview{target.path, {}};
  DosFile old = OpenPathForReading(target.path, PlaceOf(file, kOpenOld));
  TextFileReader reader(old, PlaceOf(file, kReadOld));
  std::string head;
  std::string piece;
  long number = 0;
  do {  // as CopyReplacingLines reads: an empty file is one empty line
    ++number;
    bool lineEnded = reader.ReadLinePiece(head, kLineCapacity);
    std::size_t rest = 0;
    while (!lineEnded) {
      lineEnded = reader.ReadLinePiece(piece, kOutputPiece);
      rest += piece.size();
    }
    const LineReplacement* replacement = ReplacementFor(head, replacements);
    if (replacement == nullptr || (rest == 0 && head == replacement->line)) continue;
    if (rest != 0) head += " [and " + std::to_string(rest) + " more bytes]";
    preview.changes.push_back({number, std::move(head), replacement->line});
  } while (!reader.AtEnd());
  CloseFile(old, PlaceOf(file, kCloseOld));
  return preview;
}
