// The font of UTF-8 text, written into a one-page document and read back by
// poppler: every character comes back from pdftotext, the face is embedded,
// and its glyphs are drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "exportkit/errors.h"
#include "have_tool.h"
#include "host/host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_object.h"
#include "pdf/pdf_stream.h"
#include "pdf_unicode_font.h"
#include "shell/module_globals.h"

namespace lm::docpress {
namespace {

using lm::testing::RunCommand;

// Brackets, a ring, ceilings, an increment, an ASCII letter, a mathematical
// bold capital beyond the BMP (which neither face has) and a private-use
// character (which neither has either).
constexpr char kText[] = "A\u27E8\u27E9\u2218\u2308\u2309\u2206 z\U0001D400\uE123";

class UnicodeFontTest : public ::testing::Test {
 protected:
  UnicodeFontTest() {
    ModuleHostProcs = &host_.procs();
    ModuleHostGlobals = &host_.globals();
    exportkit::ClearErrors();
    PdfFreeDynamicNames();
  }
  ~UnicodeFontTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  int16_t FontNumber(const std::string& name) {
    uint8_t pascal[256] = {uint8_t(name.size())};
    std::memcpy(pascal + 1, name.data(), name.size());
    int16_t number = 0;
    Host().GetFontNumber(pascal, &number);
    return number;
  }
  // A page that shows kText at 24 points in `font`.
  bool WriteDocument(const std::string& pdf, int16_t font) {
    auto* sink = PdfFileSink::Create(pdf.c_str(), false);
    if (sink == nullptr) return false;
    PdfDocument document{std::unique_ptr<PdfSink>(sink)};
    if (!document.Begin(PdfDocInfo{})) return false;
    uint32_t name = 0;
    std::unique_ptr<PdfUnicodeFont> unicode =
        PdfUnicodeFont::Create(font, 0, *document.root()->resources(), &name, false);
    if (unicode == nullptr) return false;
    std::string hex;
    for (unsigned char c : unicode->Encode(kText)) {
      char digits[4];
      std::snprintf(digits, sizeof digits, "%02X", c);
      hex += digits;
    }
    PdfPageSetup setup;
    setup.bounds.right = 400 << 16;
    setup.bounds.bottom = 100 << 16;
    std::unique_ptr<PdfPageNode> node;
    const bool page = document.WritePage(
        1, setup,
        [&](PdfPageNode& page) {
          auto* fonts = SetOwned(*page.resources(), kNameFont, std::make_unique<PdfDictionary>());
          const std::string text = std::string("BT /") + PdfNameText(name) + " 24 Tf 20 40 Td <" + hex + "> Tj ET";
          return fonts != nullptr && fonts->SetReference(name, unicode->font()) &&
                 page.GetContents()->AppendData(text.data(), text.size(), true);
        },
        &node);
    return page && document.WriteObject(node.get()) && unicode->Finish(document) && document.Finish();
  }

  host::Host host_;
  lm::testing::TempFolder folder_;
};

TEST_F(UnicodeFontTest, EveryCharacterComesBackAndIsDrawnWithTheFace) {
  for (const char* tool : {"qpdf", "pdffonts", "pdftotext", "pdftoppm"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  struct Case {
    const char* font;
    const char* fontsLine;  // pdffonts' type, encoding, embedded and subset columns
  } cases[] = {
      {"DejaVu Sans Unicode", "DejaVuSans CID TrueType Identity-H yes yes yes"},
      {"Nimbus Roman Unicode", "NimbusRoman-Regular-Identity-H CID Type 0C (OT) Identity-H yes no yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    const int16_t number = FontNumber(c.font);
    ASSERT_NE(number, 0);
    ASSERT_TRUE(PdfUnicodeFont::IsUnicodeFont(number));
    const std::string pdf = (folder_.path() / (std::to_string(number) + ".pdf")).string();
    ASSERT_TRUE(WriteDocument(pdf, number));
    int status = 0;
    const std::string check = RunCommand("qpdf --check '" + pdf + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    const std::string fonts =
        RunCommand("pdffonts '" + pdf + "' | tail -n 1 | sed 's/^[A-Z]\\{6\\}+//; s/  */ /g'", &status);
    EXPECT_EQ(fonts.rfind(c.fontsLine, 0), 0u) << fonts;
    const std::string text = RunCommand("pdftotext -q '" + pdf + "' - | head -n 1", &status);
    EXPECT_EQ(text, std::string(kText) + "\n");
    // Dark pixels where the line is: "A", "z" and the increment at least
    // (the face's missing glyph may be blank).
    const std::string dark =
        RunCommand("pdftoppm -r 72 -gray '" + pdf +
                       "' | /usr/bin/python3 -c 'import sys\n"
                       "d = sys.stdin.buffer.read()\n"
                       "w, h = 400, 100\n"
                       "p = d[len(d) - w * h:]\n"
                       "print(sum(1 for y in range(30, 90) for x in range(0, w) if p[y * w + x] < 128))'",
                   &status);
    EXPECT_GT(std::stoi(dark), 120) << dark;
  }
}

}  // namespace
}  // namespace lm::docpress
