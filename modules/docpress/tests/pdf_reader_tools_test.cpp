// The reader on files other programs wrote (cairo at PDF 1.4, Ghostscript's
// pdfwrite at compatibility level 1.4, and qpdf rewriting the cairo file
// without object streams), compared with what qpdf and poppler read from the
// same files, and with pypdf's reading of them: the page count, each page's
// media box, the catalog's keys, the decoded bytes of every content stream
// and the samples of every image.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "exportkit/errors.h"
#include "host_testing/run_command.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_read_image.h"
#include "pdf/pdf_reader.h"

namespace lm::docpress {
namespace {

using lm::testing::HasCommand;
using lm::testing::RunCommand;

constexpr char kCairoScript[] = R"(
import cairo, sys
surface = cairo.PDFSurface(sys.argv[1], 300, 400)
surface.restrict_to_version(cairo.PDF_VERSION_1_4)
ctx = cairo.Context(surface)
image = cairo.ImageSurface(cairo.FORMAT_RGB24, 4, 3)
pixels = image.get_data()
for i in range(len(pixels)):
    pixels[i] = (i * 37) % 256
image.mark_dirty()
for page, size in enumerate([(300, 400), (612, 792), (200, 100.5)]):
    surface.set_size(*size)
    ctx.set_source_rgb(0.2, 0.4, 0.6)
    ctx.rectangle(10, 10, 50 + page, 30)
    ctx.fill()
    ctx.select_font_face("DejaVu Sans")
    ctx.set_font_size(12)
    ctx.move_to(20, 80)
    ctx.show_text("Page %d of three" % (page + 1))
    ctx.set_source_surface(image, 30, 40)
    ctx.get_source().set_filter(cairo.FILTER_NEAREST)
    ctx.paint()
    ctx.show_page()
surface.finish()
)";

constexpr char kPostScript[] = R"(%!PS
<< /PageSize [300 400] >> setpagedevice
0.5 setgray 20 20 100 50 rectfill
/Helvetica findfont 14 scalefont setfont 30 120 moveto (First page) show
gsave 40 200 translate 40 30 scale
40 30 8 [40 0 0 -30 0 30] {<00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff0011223344556677>} false 3 colorimage
grestore showpage
<< /PageSize [595 842] >> setpagedevice
0 0 1 setrgbcolor 50 50 moveto 300 400 lineto stroke
/Times-Roman findfont 20 scalefont setfont 60 700 moveto (Second page) show
showpage
)";

// pypdf's view of a file: the page count, the catalog's keys, then per page
// its media box; each page's content streams and images decoded into
// OUT/pypdf-N.bin for object N.
constexpr char kPypdfView[] = R"(
import sys
from pypdf import PdfReader
from pypdf.generic import IndirectObject
reader = PdfReader(sys.argv[1])
print(len(reader.pages))
print(" ".join(sorted(reader.trailer["/Root"].keys())))
def save(ref):
    if isinstance(ref, IndirectObject):
        try:
            data = ref.get_object().get_data()
        except Exception:  # this pypdf cannot undo some PNG predictors that qpdf reads
            return
        open("%s/pypdf-%d.bin" % (sys.argv[2], ref.idnum), "wb").write(data)
for page in reader.pages:
    print(" ".join("%g" % float(v) for v in page.mediabox))
    contents = page.get("/Contents")
    parts = contents.get_object() if isinstance(contents, IndirectObject) else contents
    for part in (parts if isinstance(parts, list) else [contents]):
        save(part)
    xobjects = page["/Resources"].get_object().get("/XObject")
    for ref in (xobjects.get_object() if xobjects is not None else {}).values():
        if ref.get_object().get("/Subtype") == "/Image":
            save(ref)
)";

struct Made {
  std::string name, path;
};

class PdfReaderToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"qpdf", "pdfinfo", "gs"})
      if (!HasCommand(tool)) GTEST_SKIP() << tool << " is not installed";
    char folder[] = "/tmp/pdfread.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    exportkit::ClearErrors();
  }
  void TearDown() override {
    if (!folder_.empty()) RunCommand("rm -rf '" + folder_ + "'");
    exportkit::ClearErrors();
  }

  std::vector<Made> MakeFiles() {
    std::vector<Made> made;
    int status = 0;
    const std::string script = folder_ + "/write_pages.py", cairo = folder_ + "/cairo.pdf";
    std::ofstream(script) << kCairoScript;
    const std::string said = RunCommand("/usr/bin/python3 '" + script + "' '" + cairo + "'", &status);
    EXPECT_EQ(status, 0) << "cairo did not write its file: " << said;
    if (status == 0) made.push_back({"cairo", cairo});
    const std::string ps = folder_ + "/pages.ps", gs = folder_ + "/gs.pdf";
    std::ofstream(ps) << kPostScript;
    RunCommand(
        "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -dCompatibilityLevel=1.4 -dMaxInlineImageSize=0 "
        "-dAutoFilterColorImages=false -dColorImageFilter=/FlateEncode -o '" +
            gs + "' '" + ps + "'",
        &status);
    EXPECT_EQ(status, 0) << "Ghostscript did not write its file";
    if (status == 0) made.push_back({"gs", gs});
    if (!made.empty() && made[0].name == "cairo") {
      const std::string rewritten = folder_ + "/qpdf.pdf";
      RunCommand("qpdf --object-streams=disable '" + cairo + "' '" + rewritten + "'", &status);
      EXPECT_EQ(status, 0);
      if (status == 0) made.push_back({"qpdf", rewritten});
    }
    return made;
  }

  std::string folder_;
};

std::string Filtered(const std::string& path, uint32_t number) {
  int status = 0;
  std::string data = RunCommand(
      "qpdf --show-object=" + std::to_string(number) + " --filtered-stream-data '" + path + "'", &status, false);
  EXPECT_EQ(status, 0) << "qpdf could not decode object " << number;
  return data;
}

TEST_F(PdfReaderToolsTest, ObjectsEqualWhatQpdfAndPopplerRead) {
  const std::vector<Made> files = MakeFiles();
  ASSERT_GE(files.size(), 2u);
  int status = 0;
  RunCommand("/usr/bin/python3 -c 'import pypdf'", &status);
  const bool checkPypdf = status == 0;
  if (!checkPypdf) std::printf("pypdf is not installed: only qpdf and poppler read the files\n");
  const std::string pypdf = folder_ + "/view.py";
  std::ofstream(pypdf) << kPypdfView;
  for (const Made& file : files) {
    SCOPED_TRACE(file.name);
    ASSERT_EQ(PdfReader::Open(file.path.c_str())->ReadExisting(), 1) << exportkit::GetLatestError();

    std::unique_ptr<PdfReader> reader = PdfReader::Open(file.path.c_str());
    ASSERT_TRUE(reader->ReadHeader());
    ASSERT_TRUE(reader->ReadStructure());
    const int pages = std::atoi(RunCommand("qpdf --show-npages '" + file.path + "'", &status, false).c_str());
    ASSERT_GT(pages, 1);

    // Catalog keys against qpdf's JSON of the trailer's /Root.
    const auto json = nlohmann::json::parse(RunCommand("qpdf --json '" + file.path + "'", &status, false));
    const auto& objects = json["qpdf"][1];
    const std::string root = objects["trailer"]["value"]["/Root"];
    std::set<std::string> theirs, ours;
    for (const auto& item : objects["obj:" + root]["value"].items()) theirs.insert(item.key());
    for (size_t i = 0; i < reader->catalog()->size(); ++i)
      ours.insert(std::string("/") + PdfNameText(reader->catalog()->KeyAt(i)));
    EXPECT_EQ(ours, theirs);

    // Media boxes against pdfinfo's.
    std::istringstream boxes(
        RunCommand("pdfinfo -box -f 1 -l " + std::to_string(pages) + " '" + file.path + "'", &status, false));
    std::vector<std::vector<double>> mediaBoxes;
    for (std::string line; std::getline(boxes, line);) {
      const size_t at = line.find("MediaBox:");
      if (at == std::string::npos) continue;
      std::istringstream numbers(line.substr(at + 9));
      std::vector<double> box(4);
      numbers >> box[0] >> box[1] >> box[2] >> box[3];
      mediaBoxes.push_back(box);
    }
    ASSERT_EQ(mediaBoxes.size(), size_t(pages));

    int walked = 0, streams = 0, images = 0;
    std::map<uint32_t, std::string> decodedByNumber;
    std::set<uint32_t> imageNumbers;
    while (PdfDictionary* page = reader->NextPage()) {
      double box[4];
      ASSERT_TRUE(reader->PageRect(kNameMediaBox, box));
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(box[i], mediaBoxes[walked][i], 0.006) << "page " << walked + 1;
      ++walked;
      // Contents: one stream or an array of them, decoded as qpdf decodes them.
      std::vector<uint32_t> parts;
      PdfObject* contents = page->Find(kNameContents);
      if (contents != nullptr && contents->GetType() == PdfKind::kReference) {
        PdfObject* target = reader->Resolve(contents);
        ASSERT_NE(target, nullptr);
        if (target->GetType() == PdfKind::kStream) parts.push_back(target->number());
        if (target->GetType() == PdfKind::kArray)
          for (size_t i = 0; i < static_cast<PdfArray*>(target)->size(); ++i)
            parts.push_back(static_cast<PdfReference*>(static_cast<PdfArray*>(target)->At(i))->targetNumber());
      }
      for (uint32_t number : parts) {
        auto* stream = static_cast<PdfStream*>(reader->GetObject(number));
        ASSERT_NE(stream, nullptr);
        std::string decoded;
        ASSERT_TRUE(reader->DecodeData(*stream, &decoded)) << exportkit::GetLatestError();
        EXPECT_EQ(decoded, Filtered(file.path, number)) << "object " << number;
        decodedByNumber[number] = decoded;
        ++streams;
      }
      // Images of the page's resources: their samples are qpdf's decoded bytes (8 bits, no Decode).
      auto* resources = static_cast<PdfDictionary*>(reader->PageAttribute(kNameResources, PdfKind::kDictionary));
      ASSERT_NE(resources, nullptr);
      auto* xobjects = static_cast<PdfDictionary*>(reader->Lookup(*resources, kNameXObject, PdfKind::kDictionary));
      for (size_t i = 0; xobjects != nullptr && i < xobjects->size(); ++i) {
        PdfObject* value = reader->Resolve(xobjects->Find(xobjects->KeyAt(i)));
        ASSERT_NE(value, nullptr);
        auto* stream = static_cast<PdfStream*>(value);
        auto* subtype = static_cast<PdfName*>(reader->Lookup(*stream, PdfNameToId("Subtype"), PdfKind::kName));
        if (stream->GetType() != PdfKind::kStream || subtype == nullptr || !subtype->Equals("Image")) continue;
        PdfReadImage image;
        ASSERT_TRUE(PdfReadImageSamples(*reader, *stream, &image)) << exportkit::GetLatestError();
        EXPECT_EQ(image.mode, kPdfReadRgb);
        EXPECT_EQ(image.samples, Filtered(file.path, stream->number())) << "image " << stream->number();
        decodedByNumber[stream->number()] = image.samples;
        imageNumbers.insert(stream->number());
        ++images;
      }
    }
    EXPECT_FALSE(reader->failed());
    EXPECT_EQ(walked, pages);
    if (checkPypdf) {
      // pypdf's page count, catalog keys and media boxes, and its decoding of the same streams.
      std::ostringstream view;
      view << pages << "\n";
      for (const std::string& key : ours) view << (&key == &*ours.begin() ? "" : " ") << key;
      view << "\n";
      for (const auto& box : mediaBoxes)
        view << PdfFormatReal(box[0]) << " " << PdfFormatReal(box[1]) << " " << PdfFormatReal(box[2]) << " "
             << PdfFormatReal(box[3]) << "\n";
      const std::string folder = folder_ + "/" + file.name;
      RunCommand("mkdir -p '" + folder + "'");
      EXPECT_EQ(RunCommand("/usr/bin/python3 '" + pypdf + "' '" + file.path + "' '" + folder + "'", &status, false),
                view.str());
      EXPECT_EQ(status, 0);
      for (const auto& [number, bytes] : decodedByNumber) {
        std::ifstream in(folder + "/pypdf-" + std::to_string(number) + ".bin", std::ios::binary);
        // Contents pypdf always decodes; an image it could not is qpdf's alone to compare.
        if (!in && imageNumbers.count(number) != 0) continue;
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), bytes) << "object " << number;
      }
    }
    EXPECT_GE(streams, pages);
    EXPECT_GE(images, 1);
    // Every object the table lists is read.
    for (const PdfXrefEntry& entry : std::vector<PdfXrefEntry>(reader->table().entries())) {
      if (!entry.inUse) continue;
      EXPECT_NE(reader->GetObject(entry.number), nullptr) << "object " << entry.number;
    }
    EXPECT_EQ(exportkit::GetErrorCount(), 0u);
  }
}

}  // namespace
}  // namespace lm::docpress
