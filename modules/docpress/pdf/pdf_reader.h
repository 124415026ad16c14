// Reads an existing PDF file: the header, the cross-reference table and the
// trailer, the catalog and the page tree, and every other object on demand
// by its number. PDF files come from outside, so everything is bounded:
// nesting, decoded stream sizes, nested reads, names; every failure pushes
// one error (its code and a detail) and answers 0 or null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_object.h"
#include "pdf/pdf_stream.h"

namespace lm::docpress {

struct PdfReadLimits {
  // Arrays and dictionaries inside one another, and page tree levels.
  uint32_t maxNesting = 256;
  // Bytes one stream's data may decode to.
  size_t maxDecodedBytes = size_t{256} << 20;
};

class PdfReader : public PdfOutput {
 public:
  // Reads from `bytes`, which the reader keeps.
  explicit PdfReader(std::string bytes, PdfReadLimits limits = {});
  ~PdfReader() override;
  // The file at `path`; null (0x10059 pushed) when it cannot be read.
  static std::unique_ptr<PdfReader> Open(const char* path, PdfReadLimits limits = {});

  // "%PDF-" and a version number different from 0 (else 0x10001).
  bool ReadHeader();
  // The cross-reference table (with the sections /Prev names), the trailer,
  // the catalog and the page tree root. Cross-reference streams, hybrid and
  // encrypted files are refused as not supported.
  bool ReadStructure();
  // Header, structure, then each page's contents (decoded), resources,
  // rotation, media box, crop box and thumbnail. 1 when all could be read.
  int ReadExisting();

  // The object of `number`, read from its offset on first use; null (error
  // pushed) when it has no entry, is free, or cannot be read.
  PdfObject* GetObject(uint32_t number);
  // A reference's target, anything else as it is; null stays null.
  PdfObject* Resolve(PdfObject* value);
  // `key` of `dictionary` resolved, when it has that kind; null (nothing
  // pushed) when absent or of another kind.
  PdfObject* Lookup(const PdfDictionary& dictionary, uint32_t key, PdfKind kind);
  // The stream's data with its filters undone (ASCIIHex, ASCII85,
  // RunLength, Flate with PNG or TIFF predictors), at most maxDecodedBytes.
  bool DecodeData(const PdfStream& stream, std::string* decoded);

  // The next page of the tree, depth first; null at the end and on failure
  // (error pushed: see failed()). The page stays valid while the reader lives.
  PdfDictionary* NextPage();
  bool failed() const { return failed_; }
  // An attribute of the page NextPage answered last, inherited from the
  // nodes above it when the page has none; null when none has it.
  PdfObject* PageAttribute(uint32_t key, PdfKind kind);
  // A rectangle attribute of the last page (four numbers, x1 y1 x2 y2);
  // false when it is missing or not four numbers.
  bool PageRect(uint32_t key, double rect[4]);

  double version() const { return version_; }
  PdfDictionary* trailer() const { return trailer_.get(); }
  PdfDictionary* catalog() const { return catalog_; }
  PdfDictionary* pageRoot() const { return pageRoot_; }
  const PdfReadLimits& limits() const { return limits_; }

  // Syntax: also used by the structure reading (pdf_reader.cpp) and the tests.
  // Moves the read position; false when it is outside the file.
  bool Seek(uint64_t offset);
  uint64_t position() const { return position_; }
  // Reads one object at the position (a reference "n g R" included).
  std::unique_ptr<PdfObject> ParseObject();

 private:
  struct Token;
  struct Walk;

  // Tokens and objects (pdf_reader_syntax.cpp).
  void SkipBlanks();
  bool NextToken(Token* token);
  bool PeekKeyword(std::string_view keyword);
  std::unique_ptr<PdfObject> ParseValue(const Token& token, uint32_t depth);
  std::unique_ptr<PdfObject> ParseNumber(std::string_view text);
  std::unique_ptr<PdfObject> ParseName();
  std::unique_ptr<PdfObject> ParseLiteralString();
  std::unique_ptr<PdfObject> ParseHexString();
  std::unique_ptr<PdfObject> ParseArray(uint32_t depth);
  std::unique_ptr<PdfObject> ParseDictionary(uint32_t depth);
  bool ReadUnsigned(uint64_t* value, size_t maxDigits);
  // The line from the position to its end (CR, LF or CR LF, which are
  // passed), trailing blanks cut; false at the end of the file.
  bool ReadLine(std::string_view* line);

  // Objects and structure (pdf_reader.cpp).
  PdfObject* ReadObjectAt(PdfXrefEntry& entry);
  std::unique_ptr<PdfStream> ReadStreamData(std::unique_ptr<PdfObject> dictionary, uint32_t number);
  bool ReadRefTableAddress(uint64_t* offset);
  bool ReadRefSection(uint64_t offset, std::unique_ptr<PdfDictionary>* trailer);
  bool ReadRefEntry(uint32_t number, std::string_view line);
  bool ReadRefTable();
  bool ReadCatalog();
  bool ReadPageRoot();
  bool Fail(uint32_t code, const std::string& detail);

  std::string bytes_;
  PdfReadLimits limits_;
  PdfStringSink nowhere_;
  uint64_t position_ = 0;
  double version_ = 0;
  uint32_t nestedReads_ = 0;
  std::unique_ptr<PdfDictionary> trailer_;
  PdfDictionary* catalog_ = nullptr;
  PdfDictionary* pageRoot_ = nullptr;
  std::unique_ptr<Walk> walk_;
  bool failed_ = false;
};

}  // namespace lm::docpress
