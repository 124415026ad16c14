// The open dialog's own PDF reader, lower half: lines, tokens, arrays,
// dictionaries, indirect objects with their streams, the cross-reference
// table with its trailer and /Prev chain, the linearization dictionary and
// the header. It reads only the subset of the syntax a thumbnail needs;
// anything else makes what is being read malformed.
//
// The file is whatever the user highlights: every count and offset is
// checked against the file's size before anything is allocated, and a
// section or object met again while it is being read ends the read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pdf_filters.h"
#include "pdf_objects.h"
#include "suite_table.h"

namespace lm::import {

// An object or key that is not there.
inline constexpr uint32_t kPdfMissing = 1;
inline constexpr int32_t kPdfEndOfFile = -39;

struct PdfXrefEntry {
  uint8_t used = 0;
  int32_t objectNumber = 0;
  int32_t offset = 0;
  int32_t generation = 0;
  int32_t kind = 0;   // 'n' or 'f'
  int32_t chain = 0;  // the /Prev chain that stored it
};

struct PdfXrefTable {
  int32_t lastFirst = 0;  // of the last subsection header read
  int32_t lastCount = 0;
  uint32_t stored = 0;                // entries stored, repeats included
  std::vector<PdfXrefEntry> entries;  // by object number
  int32_t chain = 0;
};

struct PdfLinearization {
  double linearized = 0;
  int32_t length = 0;  // /L
  int32_t hintCount = 0;
  int32_t hints[4] = {};
  int32_t firstPageObject = 0;  // /O
  int32_t firstPageEnd = 0;     // /E
  int32_t pageCount = 0;        // /N
  int32_t mainTable = 0;        // /T, the first entry of the main table
  int32_t firstPage = 0;        // /P
};

// A file the caller opened, read through the File System suite, with what
// one read of it keeps: the table indirect lengths resolve through and the
// objects being read.
class PdfFile {
 public:
  PdfFile(FileSystemSuite& files, FileRef file);
  int32_t Read(int32_t* count, void* buffer) { return files_.ReadFile(file_, count, buffer); }
  int32_t Seek(int32_t mode, int32_t offset) { return files_.SetFilePosition(file_, mode, offset, nullptr); }
  int32_t Position();
  int32_t Length() const { return length_; }

  const PdfXrefTable* table = nullptr;  // set once the table has been read
  std::vector<int32_t> objectsBeingRead;

 private:
  FileSystemSuite& files_;
  FileRef file_;
  int32_t length_ = 0;
};

// Low-level reading. End of file counts as success once a byte was read.
int32_t PdfReadChunk(PdfFile& file, int32_t* count, void* buffer);
// A line of at most `size` bytes at the current position, its line end
// counted; the file is left just after it.
int32_t PdfReadLine(PdfFile& file, uint8_t* buffer, int32_t size, int32_t* length);

// Token scanners: `used` is the characters used minus one. A number ends
// only at white space and has no decimal point.
uint32_t PdfScanInteger(const uint8_t* text, int32_t length, int32_t* value, int32_t* used);
// Starting after the '/'.
uint32_t PdfScanName(const uint8_t* text, int32_t length, std::string& name, int32_t* used);
// At the '(' or '<' at `position`; `position` becomes the byte after it.
uint32_t PdfScanLiteralString(PdfFile& file, int32_t* position, std::string& bytes);
uint32_t PdfScanHexString(PdfFile& file, int32_t* position);

// Structures at `position`; `end` becomes the byte after them.
uint32_t PdfParseArray(PdfFile& file, int32_t position, int32_t* end, PdfArray& array);
uint32_t PdfParseDictionary(PdfFile& file, int32_t position, int32_t* end, PdfDictionary& dictionary);
uint32_t PdfParseObject(PdfFile& file, int32_t position, PdfObject& object, int32_t* end = nullptr);
// At the word stream; exactly `length` bytes (fewer at the end of the file).
uint32_t PdfReadStreamData(PdfFile& file, int32_t position, int32_t* end, std::vector<uint8_t>& data, int32_t length);

// Cross-reference table. Without a trailer dictionary the /Prev chain is
// followed; an entry set by a newer section of the chain stays.
uint32_t PdfParseXrefSection(PdfFile& file, int32_t position, PdfXrefTable& table, bool entriesOnly, int32_t count,
                             PdfDictionary* trailer);
uint32_t PdfParseXrefEntry(const uint8_t* text, int32_t length, PdfXrefEntry& entry, int32_t* used);
uint32_t PdfParseTrailer(PdfFile& file, int32_t position, int32_t* startxref, PdfDictionary& trailer);
uint32_t PdfFindTrailer(PdfFile& file, int32_t* startxref, PdfDictionary& trailer);
uint32_t PdfLookupObject(const PdfXrefTable& table, int32_t objectNumber, int32_t* offset);
uint32_t PdfReadObject(PdfFile& file, const PdfXrefTable& table, const PdfValue& reference, PdfObject& object);

// Whole-file steps.
uint32_t PdfCheckHeader(PdfFile& file);
uint32_t PdfReadLinearization(PdfFile& file, PdfLinearization& linearization, PdfXrefTable& table,
                              PdfDictionary& trailer);
// The header, then the linearized tables or the trailer found from the end
// with its chain; the table becomes the file's. An encrypted file's trailer
// (/Encrypt) is refused: its streams would decode to noise.
uint32_t PdfReadFileStructure(PdfFile& file, PdfXrefTable& table, PdfDictionary& trailer);

}  // namespace lm::import
