// The document file's text put aside (document_file_spill.h).
#include "document_file_spill.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/document_file.h"
#include "platform/staged_file.h"

namespace lm::host::docfile {
namespace {

// Text gathers to this size before it goes to the temporary file, and is
// read back in pieces of it.
constexpr size_t kPiece = size_t(1) << 20;

[[noreturn]] void Refuse(bool writing, int error) {
  throw DocumentFileError(
      "", std::string(writing ? "cannot write: " : "cannot read back: ") + platform::FileErrorText(error, writing));
}

}  // namespace

TextSpill::TextSpill() = default;

TextSpill::TextSpill(const std::string& target) : file_(std::make_unique<platform::StagedFile>()) {
  if (!file_->Create(target)) Refuse(true, file_->error());
  held_.reserve(kPiece);
}

TextSpill::~TextSpill() = default;

void TextSpill::Put(const char* text, size_t size) {
  held_.append(text, size);
  size_ += size;
  if (file_ && held_.size() >= kPiece) Flush();
}

void TextSpill::Flush() {
  if (!file_->Write(held_.data(), held_.size())) Refuse(true, file_->error());
  held_.clear();
}

void TextSpill::PutSource(TextSource source) { sources_.push_back({size_, std::move(source)}); }

void TextSpill::Read(size_t from, size_t to, const TextSink& sink) {
  auto it = std::lower_bound(sources_.begin(), sources_.end(), from,
                             [](const Source& source, size_t at) { return source.at < at; });
  for (; it != sources_.end() && it->at < to; ++it) {
    ReadText(from, it->at, sink);
    if (route_) {
      route_(it->source);
    } else {
      it->source(sink);
    }
    from = it->at;
  }
  ReadText(from, to, sink);
}

void TextSpill::ReadText(size_t from, size_t to, const TextSink& sink) {
  if (from == to) return;
  if (!file_) {
    sink(held_.data() + from, to - from);
    return;
  }
  if (!held_.empty()) Flush();
  std::string piece(std::min(kPiece, to - from), '\0');
  while (from < to) {
    const ssize_t got = ::pread(file_->fd(), piece.data(), std::min(piece.size(), to - from), off_t(from));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) Refuse(false, got < 0 ? errno : EIO);
    sink(piece.data(), size_t(got));
    from += size_t(got);
  }
}

}  // namespace lm::host::docfile
