// The reader's structure: header, cross-reference sections and trailer,
// indirect objects read at their offsets, streams bounded by their /Length,
// the catalog, and the page tree walked depth first with inherited
// attributes.
#include "pdf/pdf_reader.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_set>

#include "exportkit/errors.h"
#include "pdf/pdf_errors.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_reader_token.h"

namespace lm::docpress {

using exportkit::PushError;

namespace {

// Where "startxref", its offset and "%%EOF" are looked for, from the end.
constexpr size_t kTailWindow = 1024;
// Streams whose /Length is another stream's, and so on.
constexpr uint32_t kMaxNestedReads = 8;
// Cross-reference sections followed through /Prev.
constexpr size_t kMaxSections = 64;

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

uint64_t DigitsValue(std::string_view text) {
  uint64_t value = 0;
  for (char c : text) value = value * 10 + static_cast<uint64_t>(c - '0');
  return value;
}

}  // namespace

struct PdfReader::Walk {
  struct Level {
    PdfDictionary* node;
    PdfArray* kids;
    size_t next;
  };
  std::vector<Level> levels;
  std::unordered_set<const PdfObject*> seen;
  PdfDictionary* page = nullptr;
  bool started = false;
};

PdfReader::PdfReader(std::string bytes, PdfReadLimits limits)
    : PdfOutput(&nowhere_), bytes_(std::move(bytes)), limits_(limits), walk_(std::make_unique<Walk>()) {
  table().SetLoader([this](PdfXrefEntry& entry) { return ReadObjectAt(entry); });
}

PdfReader::~PdfReader() {
  table().SetLoader(nullptr);
  trailer_.reset();
}

std::unique_ptr<PdfReader> PdfReader::Open(const char* path, PdfReadLimits limits) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    PushError(kPdfErrCannotOpen, path);
    return nullptr;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) {
    PushError(kPdfErrCannotOpen, path);
    return nullptr;
  }
  return std::make_unique<PdfReader>(std::move(bytes), limits);
}

bool PdfReader::Fail(uint32_t code, const std::string& detail) {
  PushError(code, detail.c_str());
  failed_ = true;
  return false;
}

bool PdfReader::ReadHeader() {
  position_ = 0;
  std::string_view line;
  if (!ReadLine(&line) || line.substr(0, 5) != "%PDF-") return Fail(kPdfErrHeader, "no %PDF- at the start");
  const std::string_view number = line.substr(5);
  const size_t point = number.find('.');
  const bool wellFormed =
      !number.empty() && number.find_first_not_of("0123456789.") == std::string_view::npos &&
      number.find('.', point == std::string_view::npos ? number.size() : point + 1) == std::string_view::npos &&
      number.size() <= 16;
  const double version = wellFormed ? std::strtod(std::string(number).c_str(), nullptr) : 0;
  if (version == 0) return Fail(kPdfErrHeader, std::string(line.substr(0, 32)));
  version_ = version;
  return true;
}

bool PdfReader::ReadRefTableAddress(uint64_t* offset) {
  const size_t start = bytes_.size() > kTailWindow ? bytes_.size() - kTailWindow : 0;
  const std::string_view tail = std::string_view(bytes_).substr(start);
  const size_t keyword = tail.rfind("startxref");
  if (keyword == std::string_view::npos) return Fail(kPdfErrNoXrefAddress, "no startxref at the end of the file");
  size_t at = keyword + 9;
  while (at < tail.size() && !(tail[at] >= '0' && tail[at] <= '9')) ++at;
  size_t end = at;
  while (end < tail.size() && tail[end] >= '0' && tail[end] <= '9') ++end;
  if (end == at || end - at > 19) return Fail(kPdfErrNoXrefAddress, "no offset after startxref");
  const size_t percent = tail.find('%', end);
  if (percent == std::string_view::npos || tail.substr(percent, 5) != "%%EOF")
    return Fail(kPdfErrTail, "no %%EOF after the startxref offset");
  *offset = DigitsValue(tail.substr(at, end - at));
  return true;
}

bool PdfReader::ReadRefEntry(uint32_t number, std::string_view line) {
  // "oooooooooo ggggg n": digits, one blank, digits, one blank, n or f.
  const size_t blank1 = line.find(' ');
  const size_t blank2 = blank1 == std::string_view::npos ? blank1 : line.find(' ', blank1 + 1);
  if (blank2 == std::string_view::npos || blank2 + 2 != line.size() || (line.back() != 'n' && line.back() != 'f') ||
      !AllDigits(line.substr(0, blank1)) || !AllDigits(line.substr(blank1 + 1, blank2 - blank1 - 1)) || blank1 > 10 ||
      blank2 - blank1 - 1 > 5)
    return Fail(kPdfErrXrefEntry, "object " + std::to_string(number) + ": " + std::string(line.substr(0, 40)));
  const uint64_t offset = DigitsValue(line.substr(0, blank1));
  const uint64_t generation = DigitsValue(line.substr(blank1 + 1, blank2 - blank1 - 1));
  const bool inUse = line.back() == 'n';
  if (generation > 65535) return Fail(kPdfErrXrefEntry, "object " + std::to_string(number) + ": generation too large");
  if (inUse && offset >= bytes_.size())
    return Fail(kPdfErrXrefEntry, "object " + std::to_string(number) + " lies past the end of the file");
  // A later section (read first) keeps its entries.
  if (table().Find(number) == nullptr) table().Add(number, static_cast<uint16_t>(generation), offset, inUse);
  return true;
}

bool PdfReader::ReadRefSection(uint64_t offset, std::unique_ptr<PdfDictionary>* trailer) {
  if (!Seek(offset) || offset == bytes_.size()) return Fail(kPdfErrNoXref, "startxref points outside the file");
  SkipBlanks();
  if (PeekKeyword("xref")) {
    Token keyword;
    NextToken(&keyword);
  } else {
    uint64_t number = 0;
    if (ReadUnsigned(&number, 10)) {
      PushError(exportkit::kErrorNotSupported, "cross-reference streams (PDF 1.5) are not supported");
      failed_ = true;
      return false;
    }
    return Fail(kPdfErrNoXref, "no xref at the offset startxref gives");
  }
  std::string_view line;
  ReadLine(&line);  // the rest of the "xref" line
  while (true) {
    if (!ReadLine(&line)) return Fail(kPdfErrXrefRead, "the table ends without a trailer");
    if (line.empty()) continue;
    if (line.substr(0, 7) == "trailer") {
      // The dictionary follows on the keyword's line or on the next.
      position_ = static_cast<uint64_t>(line.data() - bytes_.data()) + 7;
      break;
    }
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos || !AllDigits(line.substr(0, blank)) || !AllDigits(line.substr(blank + 1)) ||
        blank > 10 || line.size() - blank - 1 > 10)
      return Fail(kPdfErrXrefEntry, "a section header that is not two numbers: " + std::string(line.substr(0, 40)));
    const uint64_t first = DigitsValue(line.substr(0, blank));
    const uint64_t count = DigitsValue(line.substr(blank + 1));
    if (first + count > uint64_t{kPdfMaxObjectNumber} + 1)
      return Fail(kPdfErrXrefEntry, "a section beyond the largest object number");
    for (uint64_t k = 0; k < count; ++k) {
      if (!ReadLine(&line)) return Fail(kPdfErrXrefEntry, "the table ends inside a section");
      if (!ReadRefEntry(static_cast<uint32_t>(first + k), line)) return false;
    }
  }
  std::unique_ptr<PdfObject> dictionary = ParseObject();
  if (dictionary == nullptr) return false;
  if (dictionary->GetType() != PdfKind::kDictionary) return Fail(kPdfErrXrefBuild, "the trailer is not a dictionary");
  trailer->reset(static_cast<PdfDictionary*>(dictionary.release()));
  return true;
}

bool PdfReader::ReadRefTable() {
  uint64_t offset = 0;
  if (!ReadRefTableAddress(&offset)) return false;
  std::unordered_set<uint64_t> visited;
  for (size_t section = 0;; ++section) {
    if (section == kMaxSections || !visited.insert(offset).second)
      return Fail(kPdfErrXrefRead, "the /Prev chain of cross-reference sections loops or runs too long");
    std::unique_ptr<PdfDictionary> trailer;
    if (!ReadRefSection(offset, &trailer)) return false;
    if (trailer->Find(PdfNameToId("XRefStm")) != nullptr) {
      PushError(exportkit::kErrorNotSupported, "hybrid files with cross-reference streams (PDF 1.5) are not supported");
      failed_ = true;
      return false;
    }
    PdfObject* prev = trailer->Find(kNamePrev);
    const bool hasPrev = prev != nullptr && prev->GetType() == PdfKind::kNumber &&
                         static_cast<PdfNumber*>(prev)->isInteger() && static_cast<PdfNumber*>(prev)->AsInteger() >= 0;
    if (hasPrev) offset = static_cast<uint64_t>(static_cast<PdfNumber*>(prev)->AsInteger());
    if (trailer_ == nullptr) trailer_ = std::move(trailer);
    if (!hasPrev) break;
  }
  if (trailer_->Find(PdfNameToId("Encrypt")) != nullptr) {
    PushError(exportkit::kErrorNotSupported, "encrypted files are not supported");
    failed_ = true;
    return false;
  }
  return true;
}

PdfObject* PdfReader::ReadObjectAt(PdfXrefEntry& entry) {
  const uint32_t number = entry.number;
  const std::string which = "object " + std::to_string(number);
  if (!entry.inUse) {
    Fail(kPdfErrNoReference, which + " is free");
    return nullptr;
  }
  if (entry.loading) {
    Fail(kPdfErrReferencedObject, which + " refers to itself while it is read");
    return nullptr;
  }
  if (nestedReads_ == kMaxNestedReads) {
    Fail(kPdfErrReferencedObject, which + ": stream lengths refer to one another too deeply");
    return nullptr;
  }
  const uint64_t saved = position_;
  const uint64_t offset = entry.offset;
  const uint16_t generation = entry.generation;
  entry.loading = true;
  ++nestedReads_;
  std::unique_ptr<PdfObject> object;
  uint64_t n = 0, g = 0;
  if (!Seek(offset)) {
    Fail(kPdfErrUnreachable, which);
  } else if (!ReadUnsigned(&n, 10) || !ReadUnsigned(&g, 5) || !PeekKeyword("obj") || n != number || g != generation) {
    Fail(kPdfErrObjectHeader, which + " is not where its table entry says");
  } else {
    Token keyword;
    NextToken(&keyword);
    object = ParseObject();
    Token tail;
    if (object != nullptr) {
      if (!NextToken(&tail)) {
        Fail(kPdfErrObjectTail, which + " has no endobj");
        object.reset();
      } else if (tail.kind == PdfTokenKind::kRegular && tail.text == "stream") {
        object = ReadStreamData(std::move(object), number);
      } else if (tail.kind != PdfTokenKind::kRegular || tail.text != "endobj") {
        Fail(kPdfErrObjectTail, which + ": " + std::string(tail.text.substr(0, 32)) + " where endobj should be");
        object.reset();
      }
    }
  }
  --nestedReads_;
  position_ = saved;
  // The entry may have been looked up again while this one was read.
  PdfXrefEntry* now = table().Find(number);
  if (now != nullptr) now->loading = false;
  if (object == nullptr) return nullptr;
  PdfObject* raw = object.release();
  raw->SetIndirect(number, *this, true);
  return raw;
}

std::unique_ptr<PdfStream> PdfReader::ReadStreamData(std::unique_ptr<PdfObject> dictionary, uint32_t number) {
  const std::string which = "object " + std::to_string(number);
  if (dictionary->GetType() != PdfKind::kDictionary) {
    Fail(kPdfErrStreamRead, which + ": stream data without a dictionary");
    return nullptr;
  }
  // The data start after the keyword's line end (CR LF or LF; a lone CR too).
  if (position_ < bytes_.size() && bytes_[position_] == '\r') ++position_;
  if (position_ < bytes_.size() && bytes_[position_] == '\n') ++position_;
  const uint64_t dataStart = position_;
  auto& source = static_cast<PdfDictionary&>(*dictionary);
  PdfObject* lengthValue = source.Find(kNameLength);
  if (lengthValue == nullptr) {
    Fail(kPdfErrStreamRead, which + ": the stream has no /Length");
    return nullptr;
  }
  PdfObject* length = Resolve(lengthValue);
  if (length == nullptr) return nullptr;  // the read of the reference said why
  if (length->GetType() != PdfKind::kNumber || !static_cast<PdfNumber*>(length)->isInteger()) {
    Fail(kPdfErrStreamRead, which + ": /Length is not an integer");
    return nullptr;
  }
  const int64_t count = static_cast<PdfNumber*>(length)->AsInteger();
  if (count < 0 || static_cast<uint64_t>(count) > bytes_.size() - dataStart) {
    Fail(kPdfErrStreamRead, which + ": /Length " + std::to_string(count) + " runs outside the file");
    return nullptr;
  }
  position_ = dataStart + static_cast<uint64_t>(count);
  if (!PeekKeyword("endstream")) {
    Fail(kPdfErrStreamRead, which + ": no endstream after /Length bytes");
    return nullptr;
  }
  Token keyword;
  NextToken(&keyword);
  auto stream = std::make_unique<PdfStream>();
  source.MovePairsTo(*stream);
  stream->TakeData(bytes_.substr(dataStart, static_cast<size_t>(count)));
  return stream;
}

PdfObject* PdfReader::GetObject(uint32_t number) { return table().GetObject(number); }

PdfObject* PdfReader::Resolve(PdfObject* value) {
  if (value == nullptr || value->GetType() != PdfKind::kReference) return value;
  auto* reference = static_cast<PdfReference*>(value);
  PdfObject* target = GetObject(reference->targetNumber());
  if (target == nullptr) failed_ = true;
  return target;
}

PdfObject* PdfReader::Lookup(const PdfDictionary& dictionary, uint32_t key, PdfKind kind) {
  PdfObject* value = Resolve(dictionary.Find(key));
  return value != nullptr && value->GetType() == kind ? value : nullptr;
}

bool PdfReader::ReadCatalog() {
  PdfObject* root = trailer_->Find(kNameRoot);
  if (root == nullptr || root->GetType() != PdfKind::kReference)
    return Fail(kPdfErrUnexpectedType, "the trailer's /Root is not a reference");
  PdfObject* catalog = Resolve(root);
  if (catalog == nullptr) return false;
  if (catalog->GetType() != PdfKind::kDictionary || static_cast<PdfDictionary*>(catalog)->Find(kNameType) == nullptr ||
      Lookup(*static_cast<PdfDictionary*>(catalog), kNameType, PdfKind::kName) == nullptr ||
      static_cast<PdfName*>(Lookup(*static_cast<PdfDictionary*>(catalog), kNameType, PdfKind::kName))->id() !=
          kNameCatalog)
    return Fail(kPdfErrUnexpectedType, "the trailer's /Root is not a /Catalog");
  catalog_ = static_cast<PdfDictionary*>(catalog);
  return true;
}

bool PdfReader::ReadPageRoot() {
  PdfObject* pages = catalog_->Find(kNamePages);
  if (pages == nullptr) return Fail(kPdfErrNoPageRoot, "the catalog has no /Pages");
  PdfObject* root = Resolve(pages);
  if (root == nullptr) return false;
  auto* type = root->GetType() == PdfKind::kDictionary
                   ? static_cast<PdfName*>(Lookup(*static_cast<PdfDictionary*>(root), kNameType, PdfKind::kName))
                   : nullptr;
  if (type == nullptr || type->id() != kNamePages) return Fail(kPdfErrNoPageRoot, "/Pages is not a /Pages node");
  pageRoot_ = static_cast<PdfDictionary*>(root);
  return true;
}

bool PdfReader::ReadStructure() { return ReadRefTable() && ReadCatalog() && ReadPageRoot(); }

PdfDictionary* PdfReader::NextPage() {
  Walk& walk = *walk_;
  walk.page = nullptr;
  if (pageRoot_ == nullptr) return nullptr;
  if (!walk.started) {
    walk.started = true;
    walk.seen.insert(pageRoot_);
    auto* kids = static_cast<PdfArray*>(Lookup(*pageRoot_, kNameKids, PdfKind::kArray));
    if (kids == nullptr) {
      Fail(kPdfErrKids, "the page tree root has no /Kids array");
      return nullptr;
    }
    walk.levels.push_back({pageRoot_, kids, 0});
  }
  while (!walk.levels.empty()) {
    Walk::Level& level = walk.levels.back();
    if (level.next == level.kids->size()) {
      walk.levels.pop_back();
      continue;
    }
    PdfObject* kid = Resolve(level.kids->At(level.next++));
    if (kid == nullptr) return nullptr;
    if (kid->GetType() != PdfKind::kDictionary) {
      Fail(kPdfErrKids, "a page tree kid is not a dictionary");
      return nullptr;
    }
    auto* node = static_cast<PdfDictionary*>(kid);
    if (!walk.seen.insert(node).second) {
      Fail(kPdfErrKids, "the page tree holds a node twice");
      return nullptr;
    }
    auto* type = static_cast<PdfName*>(Lookup(*node, kNameType, PdfKind::kName));
    if (type != nullptr && type->id() == kNamePage) {
      walk.page = node;
      return node;
    }
    if (type == nullptr || type->id() != kNamePages) {
      Fail(kPdfErrKids, "a page tree kid is neither /Page nor /Pages");
      return nullptr;
    }
    auto* kids = static_cast<PdfArray*>(Lookup(*node, kNameKids, PdfKind::kArray));
    if (kids == nullptr) {
      Fail(kPdfErrKids, "a /Pages node has no /Kids array");
      return nullptr;
    }
    if (walk.levels.size() == limits_.maxNesting) {
      Fail(kPdfErrKids, "the page tree is deeper than " + std::to_string(limits_.maxNesting) + " levels");
      return nullptr;
    }
    walk.levels.push_back({node, kids, 0});
  }
  return nullptr;
}

PdfObject* PdfReader::PageAttribute(uint32_t key, PdfKind kind) {
  Walk& walk = *walk_;
  if (walk.page == nullptr) return nullptr;
  if (PdfObject* own = walk.page->Find(key)) {
    PdfObject* value = Resolve(own);
    return value != nullptr && value->GetType() == kind ? value : nullptr;
  }
  for (auto level = walk.levels.rbegin(); level != walk.levels.rend(); ++level)
    if (PdfObject* inherited = level->node->Find(key)) {
      PdfObject* value = Resolve(inherited);
      return value != nullptr && value->GetType() == kind ? value : nullptr;
    }
  return nullptr;
}

bool PdfReader::PageRect(uint32_t key, double rect[4]) {
  auto* array = static_cast<PdfArray*>(PageAttribute(key, PdfKind::kArray));
  if (array == nullptr || array->size() != 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    PdfObject* item = Resolve(array->At(i));
    if (item == nullptr || item->GetType() != PdfKind::kNumber) return false;
    rect[i] = static_cast<PdfNumber*>(item)->AsReal();
  }
  return true;
}

int PdfReader::ReadExisting() {
  if (!ReadHeader() || !ReadStructure()) return 0;
  std::string decoded;
  while (PdfDictionary* page = NextPage()) {
    if (PdfObject* contents = Resolve(page->Find(kNameContents))) {
      if (contents->GetType() == PdfKind::kStream) {
        if (!DecodeData(*static_cast<PdfStream*>(contents), &decoded)) return 0;
      } else if (contents->GetType() == PdfKind::kArray) {
        auto* parts = static_cast<PdfArray*>(contents);
        for (size_t i = 0; i < parts->size(); ++i) {
          PdfObject* part = Resolve(parts->At(i));
          if (part == nullptr) return 0;
          if (part->GetType() != PdfKind::kStream) {
            Fail(kPdfErrUnexpectedType, "a part of a page's /Contents is not a stream");
            return 0;
          }
          if (!DecodeData(*static_cast<PdfStream*>(part), &decoded)) return 0;
        }
      } else {
        Fail(kPdfErrUnexpectedType, "a page's /Contents is neither a stream nor an array");
        return 0;
      }
    }
    if (failed_) return 0;
    double box[4];
    if (!PageRect(kNameMediaBox, box)) {
      if (!failed_) Fail(kPdfErrDictItemMissing, "a page without a MediaBox of four numbers");
      return 0;
    }
    PageAttribute(kNameResources, PdfKind::kDictionary);
    PageAttribute(PdfNameToId("Rotate"), PdfKind::kNumber);
    PageRect(PdfNameToId("CropBox"), box);
    Lookup(*page, PdfNameToId("Thumb"), PdfKind::kStream);
    if (failed_) return 0;
  }
  return failed_ ? 0 : 1;
}

}  // namespace lm::docpress
