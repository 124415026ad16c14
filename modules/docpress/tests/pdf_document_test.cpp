// Whole documents: the file layout byte for byte, and a multi-page file that
// the PDF checkers and renderers accept.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exportkit/errors.h"
#include "have_tool.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_image.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_operation.h"

namespace lm::docpress {
namespace {

using lm::testing::RunCommand;

enum Op : uint32_t {
  kOpCurveTo = 507,
  kOpFill = 515,
  kOpClosePath = 519,
  kOpLineTo = 526,
  kOpMoveTo = 527,
  kOpEndPath = 529,
  kOpSave = 530,
  kOpRestore = 531,
  kOpRect = 532,
  kOpFillRgb = 533,
  kOpStrokeRgb = 534,
  kOpStroke = 536,
  kOpLineWidth = 551,
  kOpClip = 552,
};

void Push(PdfStream& stream, uint32_t op, std::initializer_list<float> values = {}) {
  PdfOperandValues v = PdfReals(values);
  std::unique_ptr<PdfOperation> operation = PdfMakeOperation(op, values.size() != 0 ? &v : nullptr);
  ASSERT_NE(operation, nullptr);
  stream.PushItem(std::move(operation));
}

PdfPageBounds Bounds(double width, double height) {
  PdfPageBounds b;
  b.right = static_cast<int32_t>(width * 65536);
  b.bottom = static_cast<int32_t>(height * 65536);
  return b;
}

// The text with every run of blanks made one blank.
std::string Squeeze(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

class PdfDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exportkit::ClearErrors();
    PdfFreeDynamicNames();
  }
  std::string Path(const char* name) const { return (folder_.path() / name).string(); }

  // Three pages: filled rectangles, a stroked Bezier path, and a fill clipped to a rectangle.
  bool WriteSample(const std::string& path, bool compress, std::vector<uint32_t>* pageEvents) {
    auto* sink = PdfFileSink::Create(path.c_str(), false);
    if (sink == nullptr) return false;
    PdfDocument document{std::unique_ptr<PdfSink>(sink)};
    document.SetPageEvent([pageEvents](uint32_t index, PdfPageNode* page) {
      if (page != nullptr && pageEvents != nullptr) pageEvents->push_back(index);
    });
    PdfDocInfo info;
    info.title = "Sample";
    if (!document.Begin(info)) return false;
    const std::vector<std::function<void(PdfStream&)>> pages = {
        [](PdfStream& s) {
          Push(s, kOpFillRgb, {1, 0, 0});
          Push(s, kOpRect, {100, 100, 200, 150});
          Push(s, kOpFill);
          Push(s, kOpFillRgb, {0, 0, 1});
          Push(s, kOpRect, {350, 500, 100, 100});
          Push(s, kOpFill);
        },
        [](PdfStream& s) {
          Push(s, kOpStrokeRgb, {0, 0.5f, 0});
          Push(s, kOpLineWidth, {8});
          Push(s, kOpMoveTo, {50, 50});
          Push(s, kOpCurveTo, {150, 400, 350, 400, 450, 50});
          Push(s, kOpStroke);
          Push(s, kOpFillRgb, {0, 0, 0});
          Push(s, kOpMoveTo, {200, 600});
          Push(s, kOpLineTo, {300, 600});
          Push(s, kOpLineTo, {250, 700});
          Push(s, kOpClosePath);
          Push(s, kOpFill);
        },
        [](PdfStream& s) {
          Push(s, kOpSave);
          Push(s, kOpRect, {100, 100, 100, 100});
          Push(s, kOpClip);
          Push(s, kOpEndPath);
          Push(s, kOpFillRgb, {1, 0.5f, 0});
          Push(s, kOpRect, {0, 0, 400, 400});
          Push(s, kOpFill);
          Push(s, kOpRestore);
        },
    };
    for (uint32_t i = 0; i < pages.size(); ++i) {
      PdfPageSetup setup;
      setup.bounds = i == 2 ? Bounds(595.3, 841.9) : Bounds(612, 792);
      setup.name = i == 1 ? "Zweite Seite \xE4" : "";
      std::unique_ptr<PdfPageNode> node;
      const bool ok = document.WritePage(
          i + 1, setup,
          [&](PdfPageNode& page) {
            if (compress) page.GetContents()->AddFilter(kNameFlateDecode);
            pages[i](*page.GetContents());
            return compress ? page.GetContents()->SpillItems() : true;
          },
          &node);
      if (!ok || !document.WriteObject(node.get())) return false;
    }
    return document.Finish();
  }

  lm::testing::TempFolder folder_;
};

TEST_F(PdfDocumentTest, LayoutOffsetsAndCrossReference) {
  const std::string path = Path("layout.pdf");
  ASSERT_TRUE(WriteSample(path, false, nullptr));
  const std::string file = lm::testing::ReadText(path);
  EXPECT_EQ(file.substr(0, 18), std::string("%PDF-1.2\r\n%\xA9\x9E\xED\x9D\xAE\r\n"));
  EXPECT_EQ(file.substr(18, 10), "1 0 obj\r\n<");
  const size_t startxref = file.rfind("startxref\r\n");
  ASSERT_NE(startxref, std::string::npos);
  const size_t xref = std::stoul(file.substr(startxref + 11));
  ASSERT_EQ(file.substr(xref, 6), "xref\r\n");
  const size_t header = xref + 6;
  const size_t headerEnd = file.find("\r\n", header);
  const std::string subsection = file.substr(header, headerEnd - header);
  ASSERT_EQ(subsection.substr(0, 2), "0 ");
  const int count = std::stoi(subsection.substr(2));
  // Objects: info, catalog, root, root resources, dests, outlines, then four
  // per page and one outline entry per page.
  EXPECT_EQ(count, 1 + 6 + 3 * 5);
  size_t line = headerEnd + 2;
  EXPECT_EQ(file.substr(line, 20), "0000000000 65535 f\r\n");
  for (int number = 1; number < count; ++number) {
    line += 20;
    const std::string entry = file.substr(line, 20);
    ASSERT_EQ(entry.substr(10, 10), " 00000 n\r\n") << number;
    const size_t offset = std::stoul(entry.substr(0, 10));
    EXPECT_EQ(file.substr(offset, std::to_string(number).size() + 7), std::to_string(number) + " 0 obj\r") << number;
  }
  EXPECT_NE(file.find("trailer\r\n<</Size " + std::to_string(count) + " /Root 2 0 R /Info 1 0 R>>\r\nstartxref"),
            std::string::npos);
  EXPECT_EQ(file.substr(file.size() - 7), "%%EOF\r\n");
  // A page holds exactly these keys, in this order.
  EXPECT_NE(file.find("<<\r\n/Type /Page\r\n/Resources 8 0 R\r\n/Parent 3 0 R\r\n/Contents 9 0 R\r\n"
                      "/MediaBox [0 0 612 792]\r\n>>"),
            std::string::npos);
  EXPECT_NE(file.find("/MediaBox [0 0 595 841]"), std::string::npos);
  EXPECT_NE(file.find("/LMPage3 [17 0 R /XYZ null 842 null]"), std::string::npos);
  EXPECT_NE(file.find("/Title (Page 1)"), std::string::npos);
  // The host's "\xE4" is PDFDocEncoding's too.
  EXPECT_NE(file.find("/Title (Zweite Seite \\344)"), std::string::npos);
  EXPECT_NE(file.find("/Kids [7 0 R 12 0 R 17 0 R]"), std::string::npos);
  EXPECT_NE(file.find("/Count 3\r\n"), std::string::npos);
}

TEST_F(PdfDocumentTest, ExistingFileIsRefusedUnlessReplaced) {
  const std::string path = Path("exists.pdf");
  std::ofstream(path) << "old";
  EXPECT_EQ(PdfFileSink::Create(path.c_str(), false), nullptr);
  EXPECT_EQ(exportkit::GetLatestError(), exportkit::kErrorFileExists);
  EXPECT_EQ(lm::testing::ReadText(path), "old");
  std::unique_ptr<PdfFileSink> replaced(PdfFileSink::Create(path.c_str(), true));
  ASSERT_NE(replaced, nullptr);
  replaced->Put("new", 3);
  replaced->Close();
  EXPECT_EQ(lm::testing::ReadText(path), "new");
}

TEST_F(PdfDocumentTest, ObjectNumbersBeyondSixteenBitsAndTheirLimit) {
  PdfStringSink sink;
  PdfOutput out(&sink);
  out.SetLastNumber(70000);
  PdfNull object;
  PdfNull peer;
  peer.SetIndirect(out.NextNumber(), out, false);
  ASSERT_TRUE(object.MakeIndirect(&peer, false));
  EXPECT_EQ(object.number(), 70002u);
  PdfReference reference(&object);
  PdfStringSink refText;
  PdfOutput refOut(&refText);
  reference.WriteBody(refOut);
  EXPECT_EQ(refText.text(), "70002 0 R");
  out.SetLastNumber(kPdfMaxObjectNumber);
  PdfNull refused;
  EXPECT_FALSE(refused.MakeIndirect(&peer, false));
  EXPECT_EQ(exportkit::GetLatestError(), 0x10056u);
}

// Reads a binary PPM of pdftoppm; the pixel at (x, y) from the top left.
struct Ppm {
  int width = 0, height = 0;
  std::string pixels;
  bool Load(const std::string& path) {
    const std::string file = lm::testing::ReadText(path);
    std::istringstream in(file);
    std::string magic;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255) return false;
    pixels = file.substr(static_cast<size_t>(in.tellg()));
    return pixels.size() == static_cast<size_t>(width) * height * 3;
  }
  // Colour as 0xRRGGBB at PDF point (x, y) for a 72 dpi rendering.
  uint32_t At(int x, int y) const {
    const size_t at = (static_cast<size_t>(height - 1 - y) * width + x) * 3;
    return static_cast<uint32_t>(static_cast<unsigned char>(pixels[at])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(pixels[at + 1])) << 8 |
           static_cast<unsigned char>(pixels[at + 2]);
  }
};

TEST_F(PdfDocumentTest, CompressedSampleIsAcceptedAndRendered) {
  if (!HaveTool("qpdf") || !HaveTool("pdfinfo") || !HaveTool("pdftoppm"))
    GTEST_SKIP() << "qpdf and poppler-utils are not installed";
  const std::string path = Path("sample.pdf");
  std::vector<uint32_t> events;
  ASSERT_TRUE(WriteSample(path, true, &events));
  EXPECT_EQ(events, (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(PdfLiveObjectCount(), 0);

  int status = 0;
  const std::string check = RunCommand("qpdf --check '" + path + "'", &status);
  EXPECT_EQ(status, 0) << check;
  EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;

  const std::string info = Squeeze(RunCommand("pdfinfo '" + path + "'", &status));
  EXPECT_EQ(status, 0) << info;
  EXPECT_NE(info.find("Pages: 3\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size: 612 x 792 pts"), std::string::npos) << info;
  const std::string last = Squeeze(RunCommand("pdfinfo -f 3 -l 3 '" + path + "'", &status));
  EXPECT_NE(last.find("Page 3 size: 595 x 841 pts"), std::string::npos) << last;

  // Within a tolerance of 8 per channel for anti-aliasing at the centres tested.
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8)
      if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 8) return false;
    return true;
  };
  const std::string prefix = Path("page");
  RunCommand("pdftoppm -r 72 '" + path + "' '" + prefix + "'", &status);
  ASSERT_EQ(status, 0);
  Ppm one, two, three;
  ASSERT_TRUE(one.Load(prefix + "-1.ppm"));
  ASSERT_TRUE(two.Load(prefix + "-2.ppm"));
  ASSERT_TRUE(three.Load(prefix + "-3.ppm"));
  EXPECT_EQ(one.width, 612);
  EXPECT_TRUE(near(one.At(200, 175), 0xFF0000));    // red rectangle
  EXPECT_TRUE(near(one.At(400, 550), 0x0000FF));    // blue rectangle
  EXPECT_TRUE(near(one.At(50, 50), 0xFFFFFF));      // paper
  EXPECT_TRUE(near(two.At(50, 52), 0x008000));      // start of the green curve
  EXPECT_TRUE(near(two.At(250, 312), 0x008000));    // its apex (y = 12.5 + 300 at t = 0.5)
  EXPECT_TRUE(near(two.At(250, 200), 0xFFFFFF));    // inside the arch, not filled
  EXPECT_TRUE(near(two.At(250, 640), 0x000000));    // filled triangle
  EXPECT_TRUE(near(three.At(150, 150), 0xFF8000));  // inside the clip
  EXPECT_TRUE(near(three.At(300, 300), 0xFFFFFF));  // outside the clip
}

}  // namespace
}  // namespace lm::docpress

namespace lm::docpress {
namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The halftone: one ExtGState and one Halftone object for the document,
// named DefaultGState in every page's resources by the same number.
TEST_F(PdfDocumentTest, OneHalftoneServesEveryPage) {
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const std::string path = Path("halftone.pdf");
  {
    PdfDocument document{std::unique_ptr<PdfSink>(PdfFileSink::Create(path.c_str(), false))};
    ASSERT_TRUE(document.Begin(PdfDocInfo{}));
    uint32_t state = 0;
    for (uint32_t i = 0; i < 3; ++i) {
      PdfPageSetup setup;
      setup.bounds = Bounds(100, 100);
      std::unique_ptr<PdfPageNode> node;
      ASSERT_TRUE(document.WritePage(
          i, setup, [&](PdfPageNode& page) { return page.SetHalftone(&state, 133, 45, PdfNameToId("Square")); },
          &node));
      ASSERT_TRUE(document.WriteObject(node.get()));
      EXPECT_NE(state, 0u);
    }
    ASSERT_TRUE(document.Finish());
  }
  int status = 0;
  const std::string qdf = RunCommand("qpdf --qdf --object-streams=disable '" + path + "' -", &status);
  ASSERT_EQ(status, 0) << qdf;
  auto count = [&qdf](const std::string& part) { return Occurrences(qdf, part); };
  EXPECT_EQ(count("/Type /ExtGState"), 1u);
  EXPECT_EQ(count("/Type /Halftone"), 1u);
  const size_t halftone = qdf.find("/HalftoneType 1");
  ASSERT_NE(halftone, std::string::npos);
  const std::string body = qdf.substr(qdf.rfind("<<", halftone), qdf.find(">>", halftone) - qdf.rfind("<<", halftone));
  EXPECT_EQ(Squeeze(body),
            "<<\n /Angle 45\n /Frequency 133\n /HalftoneType 1\n /SpotFunction /Square\n /Type /Halftone\n");
  // The same reference on the three pages.
  const size_t first = qdf.find("/DefaultGState ");
  ASSERT_NE(first, std::string::npos);
  const std::string reference = qdf.substr(first, qdf.find('\n', first) - first);
  EXPECT_EQ(count(reference + "\n"), 3u) << reference;
  EXPECT_EQ(count("/DefaultGState "), 3u);
}

// A picture whose samples cannot be made is left out whole: the page's
// resources name no XObject, so no name refers to an object the file lacks,
// and the next picture still gets its XObject.
TEST_F(PdfDocumentTest, APictureWithoutSamplesLeavesNoXObjectName) {
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const std::string path = Path("no-samples.pdf");
  {
    PdfDocument document{std::unique_ptr<PdfSink>(PdfFileSink::Create(path.c_str(), false))};
    ASSERT_TRUE(document.Begin(PdfDocInfo{}));
    PdfPageSetup setup;
    setup.bounds = Bounds(100, 100);
    std::unique_ptr<PdfPageNode> node;
    ASSERT_TRUE(document.WritePage(
        0, setup,
        [&](PdfPageNode& page) {
          PdfImageKey failing{};
          EXPECT_EQ(page.AddImageResource(
                        failing, [](PdfImageData*) { return false; }, false),
                    nullptr);
          PdfDictionary* xobjects = page.resources()->XObjects();
          EXPECT_EQ(xobjects != nullptr ? xobjects->size() : 1u, 0u) << "no name is left";
          PdfImageKey key{};
          const auto grey = [](PdfImageData* data) {
            data->mode = kPdfImageGrey;
            data->width = data->height = 1;
            data->bytes = std::string(1, '\x80');
            return true;
          };
          return page.AddImageResource(key, grey, false) != nullptr;
        },
        &node));
    ASSERT_TRUE(document.WriteObject(node.get()));
    ASSERT_TRUE(document.Finish());
  }
  int status = 0;
  const std::string check = RunCommand("qpdf --check '" + path + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << check;
  const std::string qdf = RunCommand("qpdf --qdf --object-streams=disable '" + path + "' -", &status);
  EXPECT_EQ(Occurrences(qdf, "/Subtype /Image"), 1u) << qdf;
}

// Soft masks beside the halftone: each mask's state joins the page's one
// /ExtGState dictionary, whichever comes first, and each has its own group.
TEST_F(PdfDocumentTest, SoftMasksShareThePageStatesWithTheHalftone) {
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const std::string path = Path("masks.pdf");
  {
    PdfDocument document{std::unique_ptr<PdfSink>(PdfFileSink::Create(path.c_str(), false))};
    ASSERT_TRUE(document.Begin(PdfDocInfo{}));
    uint32_t state = 0;
    PdfPageSetup setup;
    setup.bounds = Bounds(100, 100);
    std::unique_ptr<PdfPageNode> node;
    ASSERT_TRUE(document.WritePage(
        0, setup,
        [&](PdfPageNode& page) {
          document.RequireVersion(4);
          return page.AddLuminosityMask(PdfNameToId("SM1")) != nullptr &&
                 page.SetHalftone(&state, 133, 45, PdfNameToId("Round")) &&
                 page.AddLuminosityMask(PdfNameToId("SM2")) != nullptr;
        },
        &node));
    ASSERT_TRUE(document.WriteObject(node.get()));
    ASSERT_TRUE(document.Finish());
  }
  // Soft masks came with PDF 1.4: the finished file's header says so, its
  // offsets unchanged.
  EXPECT_EQ(lm::testing::ReadText(path).substr(0, 10), "%PDF-1.4\r\n");
  int status = 0;
  const std::string check = RunCommand("qpdf --check '" + path + "'", &status);
  ASSERT_EQ(status, 0) << check;
  EXPECT_NE(check.find("PDF Version: 1.4"), std::string::npos) << check;
  const std::string qdf = RunCommand("qpdf --qdf --object-streams=disable '" + path + "' -", &status);
  ASSERT_EQ(status, 0) << qdf;
  auto count = [&qdf](const std::string& part) { return Occurrences(qdf, part); };
  EXPECT_EQ(count("/DefaultGState "), 1u);
  EXPECT_EQ(count("/SM1 <<"), 1u);
  EXPECT_EQ(count("/SM2 <<"), 1u);
  EXPECT_EQ(count("/S /Luminosity"), 2u);
  EXPECT_EQ(count("/S /Transparency"), 2u);
  EXPECT_EQ(count("/Subtype /Form"), 2u);
}

// A link's text is outside input: written as a string it stays one string,
// whatever bytes it holds, and a reader finds the very text as the URI of a
// URI action and no other key; an internal link is a named destination.
TEST_F(PdfDocumentTest, LinkTextsStayInsideTheirString) {
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const std::string path = Path("links.pdf");
  const std::string hostile = "x) /S /Launch /F (calc\\\x7F\xE9\t(";
  {
    PdfDocument document{std::unique_ptr<PdfSink>(PdfFileSink::Create(path.c_str(), false))};
    ASSERT_TRUE(document.Begin(PdfDocInfo{}));
    PdfPageSetup setup;
    setup.bounds = Bounds(100, 100);
    std::unique_ptr<PdfPageNode> node;
    const PdfPageBounds rect{700 << 16, 50 << 16, 680 << 16, 150 << 16};
    ASSERT_TRUE(document.WritePage(
        0, setup,
        [&](PdfPageNode& page) {
          return page.AddLinkAnnot(rect, hostile.c_str(), false) && page.AddLinkAnnot(rect, "LMPage1", true) &&
                 !page.AddLinkAnnot(rect, "", false);
        },
        &node));
    ASSERT_TRUE(document.WriteObject(node.get()));
    ASSERT_TRUE(document.Finish());
  }
  int status = 0;
  const std::string check = RunCommand("qpdf --check '" + path + "'", &status);
  ASSERT_EQ(status, 0) << check;
  // The action's keys and its URI's bytes, as hex, then the jump's destination.
  const std::string read =
      RunCommand("qpdf --json --json-key=qpdf '" + path +
                     "' | /usr/bin/python3 -c 'import json, sys\n"
                     "d = json.load(sys.stdin)\n"
                     "for o in d[\"qpdf\"][1].values():\n"
                     "    v = o.get(\"value\")\n"
                     "    if not isinstance(v, dict) or v.get(\"/Subtype\") != \"/Link\": continue\n"
                     "    a = v.get(\"/A\")\n"
                     "    print(sorted(a), a[\"/URI\"]) if a else print(v[\"/Dest\"], v[\"/Rect\"], v[\"/Border\"])'",
                 &status);
  ASSERT_EQ(status, 0) << read;
  std::string hex;
  for (unsigned char c : hostile) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", c);
    hex += two;
  }
  EXPECT_EQ(read, "['/S', '/Type', '/URI'] b:" + hex + "\n/LMPage1 [50, 700, 150, 680] [0, 0, 0]\n");
}

}  // namespace
}  // namespace lm::docpress
