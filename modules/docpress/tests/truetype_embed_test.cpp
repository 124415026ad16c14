// Embedding at the end of a document: the FontFile2 stream made with the
// font dictionary receives the subset of the font file, or, when no subset
// comes of it, is dropped with its descriptor entry. The files are checked by
// qpdf and pdffonts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "exportkit/errors.h"
#include "host/host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_font_record.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_operation.h"
#include "pdf/pdf_stream.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"
#include "truetype/truetype_subset.h"

namespace lm::docpress {
namespace {

using lm::testing::RunCommand;

// The lines of a command's output that mention `text`, blanks squeezed.
std::string LinesWith(const std::string& output, const std::string& text) {
  std::string lines, line;
  for (char c : output + "\n") {
    if (c != '\n') {
      if (c != ' ' || line.empty() || line.back() != ' ') line += c;
      continue;
    }
    if (line.find(text) != std::string::npos) lines += line + "\n";
    line.clear();
  }
  return lines;
}

class TrueTypeEmbedTest : public ::testing::Test {
 protected:
  TrueTypeEmbedTest() {
    ModuleHostProcs = &host_.procs();
    ModuleHostGlobals = &host_.globals();
    exportkit::ClearErrors();
    PdfFreeDynamicNames();
  }
  ~TrueTypeEmbedTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  FileSpec Spec(const std::string& path) {
    FileSpec spec = 0;
    EXPECT_EQ(Services().fileSystem->NewFileSpecFromPath(path.c_str(), &spec), 0);
    return spec;
  }
  // A one-page document showing "Hello" in a TrueType font whose program is
  // the subset of `fontPath` for those codes.
  bool WriteDocument(const std::string& pdf, const std::string& fontPath) {
    auto* sink = PdfFileSink::Create(pdf.c_str(), false);
    if (sink == nullptr) return false;
    PdfDocument document{std::unique_ptr<PdfSink>(sink)};
    if (!document.Begin(PdfDocInfo{})) return false;
    PdfFontRecord record;
    record.kind = kFontTrueType;
    std::strcpy(record.baseFont, "ABCDEF+DejaVuSans");
    record.encoding = kEncWinAnsi;
    record.firstChar = 32;
    record.lastChar = 126;
    record.widths.fill(600);
    record.fontFilePath = fontPath;
    record.flags = kFontFlagNonsymbolic;
    uint32_t name = 0;
    PdfStream* fontFile = nullptr;
    PdfDictionary* font = document.root()->resources()->CreateFont(record, &name, &fontFile, false);
    if (font == nullptr || fontFile == nullptr) return false;
    PdfPageSetup setup;
    setup.bounds.right = 200 << 16;
    setup.bounds.bottom = 300 << 16;
    std::unique_ptr<PdfPageNode> node;
    const bool page = document.WritePage(
        1, setup,
        [name, font](PdfPageNode& page) {
          auto* fonts = SetOwned(*page.resources(), kNameFont, std::make_unique<PdfDictionary>());
          const std::string text = std::string("BT /") + PdfNameText(name) + " 24 Tf 20 100 Td (Hello) Tj ET";
          return fonts != nullptr && fonts->SetReference(name, font) &&
                 page.GetContents()->AppendData(text.data(), text.size(), true);
        },
        &node);
    if (!page || !document.WriteObject(node.get())) return false;
    UsedCodeSet used;
    for (unsigned char c : std::string("Hello")) used.Add(c);
    embedded_ = EmbedTrueTypeSubset(Spec(fontPath), fontFile, used, 0, record.baseFont, document);
    return document.Finish();
  }
  std::string Path(const char* name) const { return (folder_.path() / name).string(); }

  host::Host host_;
  lm::testing::TempFolder folder_;
  bool embedded_ = false;
};

TEST_F(TrueTypeEmbedTest, SubsetIsEmbeddedAndUnusableFontsAreNot) {
  int status = 0;
  RunCommand("command -v qpdf && command -v pdffonts", &status);
  if (status != 0) GTEST_SKIP() << "qpdf and poppler-utils are not installed";
  const std::string font = Path("font.ttf");
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", font);
  const std::string broken = Path("broken.ttf");
  {
    std::string bytes = lm::testing::ReadText(font);
    bytes.resize(bytes.size() / 3);  // its tables lie beyond the end
    std::FILE* f = std::fopen(broken.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  struct Case {
    std::string fontPath;
    const char* pdf;
    const char* fontsLine;
  } cases[] = {
      {font, "embedded.pdf", "ABCDEF+DejaVuSans TrueType WinAnsi yes yes no"},
      {broken, "unembedded.pdf", "ABCDEF+DejaVuSans TrueType WinAnsi no yes no"},
  };
  for (const Case& c : cases) {
    const std::string pdf = Path(c.pdf);
    ASSERT_TRUE(WriteDocument(pdf, c.fontPath)) << c.pdf;
    const std::string check = RunCommand("qpdf --check '" + pdf + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    const std::string fonts = RunCommand("pdffonts '" + pdf + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << fonts;
    EXPECT_EQ(LinesWith(fonts, "ABCDEF").rfind(c.fontsLine, 0), 0u) << fonts;
    const std::string text = RunCommand("pdftotext '" + pdf + "' - 2>&1", &status);
    EXPECT_NE(text.find("Hello"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace lm::docpress
