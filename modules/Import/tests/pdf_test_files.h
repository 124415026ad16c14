// What the PDF reader's tests share: files of objects with a table and a
// trailer, and a fixture that opens bytes through the host's file system.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "import_test_support.h"
#include "pdf_reader.h"

namespace lm::import::testing {

// Objects numbered from 1, a table of them and a trailer; `extra` goes into
// the trailer.
inline std::string MakePdf(const std::vector<std::string>& objects, const std::string& extra = "") {
  std::string pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R " + extra + ">>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

class PdfFileTest : public EngineTest {
 protected:
  // Opens `bytes` as a file; the reader works on `file()`.
  PdfFile& Open(const std::string& bytes) {
    Close();
    path_ = program.Write("read.pdf", bytes);
    spec_ = host.files().NewSpec(path_);
    EXPECT_EQ(files().OpenFile(spec_, kOpenRead, &ref_), 0);
    file_.emplace(files(), ref_);
    return *file_;
  }
  PdfFile& OpenPath(const std::string& path) { return Open(lm::testing::ReadText(path)); }
  void Close() {
    file_.reset();
    if (ref_ != 0) files().CloseFile(ref_);
    if (spec_ != 0) host.files().DisposeSpec(spec_);
    ref_ = 0;
    spec_ = 0;
  }
  ~PdfFileTest() override { Close(); }
  FileSystemService& files() { return *host.services().fileSystem; }
  std::string Tool(const std::string& command) {
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return command;
  }
  std::string Scratch(const std::string& name) const { return (program.root() / name).string(); }

  // Reads the structure and every object the table lists.
  uint32_t ReadAll(PdfFile& file, PdfDictionary& trailer, int* objects = nullptr) {
    const uint32_t e = PdfReadFileStructure(file, table_, trailer);
    if (e != kPdfOk) return e;
    int read = 0;
    for (size_t n = 1; n < table_.entries.size(); ++n) {
      if (!table_.entries[n].used || table_.entries[n].kind != 'n') continue;
      PdfObject object;
      PdfValue reference;
      reference.type = kPdfReference;
      reference.objectNumber = int32_t(n);
      if (PdfReadObject(file, table_, reference, object) == kPdfOk) ++read;
    }
    if (objects != nullptr) *objects = read;
    return kPdfOk;
  }

  PdfXrefTable table_;

 private:
  std::string path_;
  FileSpec spec_ = 0;
  FileRef ref_ = 0;
  std::optional<PdfFile> file_;
};

}  // namespace lm::import::testing
