// The table of object content codecs of the document file.
#include "host/document_file_codecs.h"

#include <map>

namespace lm::host {
namespace {

std::map<int16_t, ObjectContentCodec>& Codecs() {
  static std::map<int16_t, ObjectContentCodec> codecs;
  return codecs;
}

std::vector<std::pair<std::string, DocumentSectionCodec>>& Sections() {
  static std::vector<std::pair<std::string, DocumentSectionCodec>> sections;
  return sections;
}

}  // namespace

void RegisterDocumentSection(const std::string& name, DocumentSectionCodec codec) {
  for (auto& [known, existing] : Sections()) {
    if (known == name) {
      existing = codec;
      return;
    }
  }
  Sections().emplace_back(name, codec);
}

const std::vector<std::pair<std::string, DocumentSectionCodec>>& DocumentSections() { return Sections(); }

void RegisterObjectContentCodec(int16_t kind, ObjectContentCodec codec) { Codecs()[kind] = codec; }

const ObjectContentCodec* FindObjectContentCodec(int16_t kind) {
  auto it = Codecs().find(kind);
  return it == Codecs().end() ? nullptr : &it->second;
}

}  // namespace lm::host
