// Text put aside while a document is walked for its file and read back, in
// order, as the file is written: the objects' text, so that a large drawing
// holds neither the JSON values of all its objects nor their whole text.
// A long text with a source of its own (a picture's pixels) is not put
// aside: its source stands in its place and writes it once, as it is read
// back, where the spill's reader routes it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/document_file_format.h"

namespace platform {
class StagedFile;
}  // namespace platform

namespace lm::host::docfile {

class TextSpill {
 public:
  // Held in memory, for a text that is itself made in memory.
  TextSpill();
  // Held in a temporary file beside `target`, made as every file the host
  // writes is made and removed again, never put in place.
  explicit TextSpill(const std::string& target);
  ~TextSpill();
  TextSpill(const TextSpill&) = delete;
  TextSpill& operator=(const TextSpill&) = delete;

  // What has been put so far.
  size_t size() const { return size_; }
  void Put(const char* text, size_t size);
  // A text that `source` writes when it is read back, after what was put so far.
  void PutSource(TextSource source);
  // Hands the text from `from` up to `to` to `sink`, a run at a time, and the
  // sources put among it to the route (by default, run into `sink`).
  // Throws DocumentFileError when the temporary file fails.
  void Read(size_t from, size_t to, const TextSink& sink);
  void RouteSources(DeferredTexts::TextAside route) { route_ = std::move(route); }

 private:
  void Flush();
  void ReadText(size_t from, size_t to, const TextSink& sink);

  struct Source {
    size_t at;  // where in the text it stands
    TextSource source;
  };
  std::vector<Source> sources_;
  DeferredTexts::TextAside route_;
  std::unique_ptr<platform::StagedFile> file_;
  std::string held_;  // all of it in memory; the part not yet written with a file
  size_t size_ = 0;
};

}  // namespace lm::host::docfile
