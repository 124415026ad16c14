// The open dialog's previews of PDF and Corel files, drawn by the module's
// preview slot into a picture and compared by Pillow; damaged and cut files
// draw nothing and leave the record's drawn byte as it came.
#include <gtest/gtest.h>

#include "file_preview.h"
#include "format_table.h"
#include "import_tool.h"
#include "pdf_test_files.h"
#include "sdk/fourcc.h"

namespace {

using namespace lm;
using namespace lm::import;

void PutLe32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (8 * i));
}

class FilePreviewTest : public lm::import::testing::PreviewSurfaceTest {
 protected:
  // The tool takes the suites of this test's host.
  FilePreviewTest() {
    Suites().ReleaseSuites(kAllSuites);
    Suites().broker = nullptr;
    tool.emplace(FourCC("ioft"));
  }
  ~FilePreviewTest() override {
    tool.reset();
    Suites().ReleaseSuites(kAllSuites);
    Suites().broker = nullptr;
  }

  // The preview slot's drawn byte for `bytes` as a file of format `code`,
  // into the box (10, 10)-(110, 110).
  int Preview(const std::string& bytes, const char* code) {
    const std::string path = program.Write("preview.bin", bytes);
    FilePreviewRecord record{};
    record.fileSpec = host.files().NewSpec(path);
    record.formatId = uint32_t(FindFormatByCode(code) + 1);
    record.deviceContext = dc_;
    const int16_t rect[4] = {10, 10, 110, 110};
    std::copy(rect, rect + 4, record.rect);
    record.drawn = 7;  // as it came
    tool->OnFilePreview(0, TM_FILE_PREVIEW, &record);
    host.files().DisposeSpec(record.fileSpec);
    return record.drawn;
  }
  // The texts an Illustrator file's preview gives: title | creator | second part.
  std::string Texts(const std::string& bytes, int* drawn = nullptr) {
    const std::string path = program.Write("preview.ai", bytes);
    FilePreviewRecord record{};
    record.fileSpec = host.files().NewSpec(path);
    record.formatId = uint32_t(FindFormatByCode("AI") + 1);
    record.deviceContext = dc_;
    const int16_t rect[4] = {10, 10, 110, 110};
    std::copy(rect, rect + 4, record.rect);
    record.drawn = 7;
    tool->OnFilePreview(0, TM_FILE_PREVIEW, &record);
    host.files().DisposeSpec(record.fileSpec);
    if (drawn != nullptr) *drawn = record.drawn;
    return std::string(record.title) + "|" + record.creator + "|" + record.creatorPart2;
  }
  // A DIB written by Pillow: the BMP file without its 14-byte file header.
  // A 1-bit one ("1") keeps a large bitmap within a chunk's limit.
  std::string Dib(int width, int height, const std::string& png, const std::string& mode = "RGB") {
    const std::string bmp = Scratch("picture.bmp");
    const std::string pixel = mode == "1" ? "((x // 10 + y // 10) % 2) * 255" : "((x * 5) % 256, (y * 7) % 256, 90)";
    Tool(std::string(LUMARO_PYTHON) + " -c \"import sys; from PIL import Image; img = Image.new('" + mode + "', (" +
         std::to_string(width) + ", " + std::to_string(height) + ")); img.putdata([" + pixel +
         " for y in range(img.height) for x in range(img.width)]);"
         " img.save(sys.argv[1]); img.save(sys.argv[2])\" '" +
         bmp + "' '" + png + "'");
    return lm::testing::ReadText(bmp).substr(14);
  }
  // A CorelDRAW RIFF whose DISP chunk sits at 22 (form "CDR6") or where
  // bytes 112 to 115 say (form "CMXa"); `size` is the chunk's claim.
  static std::string Corel(const std::string& form, const std::string& dib, int64_t size = -1) {
    const size_t at = form == "CDR6" ? 22 : 300;
    std::string riff(std::max<size_t>(at + 12 + dib.size(), 216), '\0');
    riff.replace(0, 4, "RIFF");
    riff.replace(8, 4, form);
    if (form != "CDR6") PutLe32(riff, 112, uint32_t(at));
    riff.replace(at, 4, "DISP");
    PutLe32(riff, at + 4, uint32_t(size < 0 ? int64_t(dib.size()) : size));
    riff.replace(at + 12, dib.size(), dib);
    return riff;
  }

  std::optional<CLMIOFilterTool> tool;
};

TEST_F(FilePreviewTest, PdfThumbnailsAreDrawnAndMarked) {
  EXPECT_EQ(Preview(Script(), "PDF"), 1);
  ExpectPicture(20, 30, 80, 60, Scratch("thumb_rgb.png"));
}

TEST_F(FilePreviewTest, CorelBitmapsAreCentredOrSqueezed) {
  const std::string small = Dib(50, 40, Scratch("small.png"));
  EXPECT_EQ(Preview(Corel("CDR6", small), "CDR"), 1);
  ExpectPicture(35, 40, 50, 40, Scratch("small.png"));
  std::fill(pixels_, pixels_ + kSide * kSide, lm::import::testing::kBackground);
  EXPECT_EQ(Preview(Corel("CMXa", small), "CMX"), 1);
  ExpectPicture(35, 40, 50, 40, Scratch("small.png"));
  std::fill(pixels_, pixels_ + kSide * kSide, lm::import::testing::kBackground);
  // 200 x 100 into 100 x 100: squeezed across, each direction on its own.
  EXPECT_EQ(Preview(Corel("CDR6", Dib(200, 100, Scratch("wide.png"), "1")), "CDR"), 1);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool inside = x >= 10 && x < 110 && y >= 10 && y < 110;
      if (inside != (pixels_[y * kSide + x] != lm::import::testing::kBackground)) {
        ADD_FAILURE() << x << "," << y;
        return;
      }
    }
  }
}

TEST_F(FilePreviewTest, DamagedFilesDrawNothing) {
  const std::string dib = Dib(50, 40, Scratch("small.png"));
  std::string noDisp = Corel("CDR6", dib);
  noDisp.replace(22, 4, "LIST");
  std::string bigRows = Corel("CDR6", dib);
  PutLe32(bigRows, 22 + 12 + 8, 4000);  // a height the chunk cannot hold
  std::string encrypted = Script();
  encrypted.insert(encrypted.find(" >>\nstartxref"), " /Encrypt 1 0 R");
  struct Case {
    const char* name;
    std::string bytes;
    const char* code;
  };
  const Case cases[] = {
      {"a DISP chunk of 16385 bytes", Corel("CDR6", dib + std::string(16385 - dib.size(), '\0'), 16385), "CDR"},
      {"a DISP chunk longer than the file", Corel("CDR6", dib, int64_t(dib.size()) + 100), "CDR"},
      {"no DISP at 22", noDisp, "CDR"},
      {"rows past the chunk", bigRows, "CDR"},
      {"a CMX offset past the end",
       [&] {
         std::string s = Corel("CMXa", dib);
         PutLe32(s, 112, 0x7FFFFFF0);
         return s;
       }(),
       "CMX"},
      {"a Corel file cut short", Corel("CDR6", dib).substr(0, 200), "CDR"},
      {"not a RIFF", std::string(300, 'x'), "CDR"},
      {"an encrypted PDF", encrypted, "PDF"},
      {"a PDF cut in half", Script().substr(0, 4000), "PDF"},
      {"another format", Script(), "WMF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lm::import::testing::ExpectWithinBadInputBounds([&] { EXPECT_EQ(Preview(c.bytes, c.code), 7); });
    EXPECT_TRUE(Untouched());
  }
  // The Corel file above of exactly 16384 bytes of chunk is drawn.
  EXPECT_EQ(Preview(Corel("CDR6", dib + std::string(16384 - dib.size(), '\0'), 16384), "CDR"), 1);
}

// Illustrator (EPS) files give the title and creator of their header
// comments; a text EPS draws nothing, and neither does a DOS EPS header
// whose preview lies outside the file.
TEST_F(FilePreviewTest, IllustratorFilesGiveTheirTitleAndCreator) {
  auto eps = [](const std::string& comments) {
    std::string text = "%!PS-Adobe-3.0 EPSF-3.0\n" + comments + "%%BoundingBox: 0 0 10 10\n%%EndComments\n";
    return text + std::string(600, '%') + "\n";
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* texts;
  };
  const Case cases[] = {
      {"two parts with a space", eps("%%Title: (Plan A)\n%%For: (Ann Lee) (Studio)\n"), "Plan A|Ann Lee|Studio"},
      {"two parts without one", eps("%%Title: (Plan A) \n%%For: (Ann Lee)(Studio)\n"), "Plan A|Ann Lee|Studio"},
      {"a plain creator", eps("%%Title: Plan\r\n%%For: Ann\r\n"), "Plan|Ann|"},
      {"parentheses without a separator", eps("%%For: (Ann)\n"), "||"},
      {"500 bytes or less", eps("%%Title: Plan\n").substr(0, 500), "||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int drawn = 0;
    EXPECT_EQ(Texts(c.bytes, &drawn), c.texts);
    EXPECT_EQ(drawn, 7) << "a text EPS draws nothing";
    EXPECT_TRUE(Untouched());
  }
  // A DOS EPS whose TIFF would lie past the end: the texts, nothing drawn.
  std::string dos(32, '\0');
  PutLe32(dos, 0, 0xC6D3D0C5);
  const std::string body = eps("%%Title: Binary\n");
  PutLe32(dos, 4, 32);
  PutLe32(dos, 8, uint32_t(body.size()));
  PutLe32(dos, 20, 32 + uint32_t(body.size()));
  PutLe32(dos, 24, 5000);
  dos += std::string(10, ' ') + body;
  int drawn = 0;
  lm::import::testing::ExpectWithinBadInputBounds([&] { EXPECT_EQ(Texts(dos, &drawn), "Binary||"); });
  EXPECT_EQ(drawn, 7);
  EXPECT_TRUE(Untouched());
}

}  // namespace
