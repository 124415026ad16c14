// The reader of existing PDF files on small files made here: the header and
// tail rules, cross-reference lines, the syntax of strings, names, numbers
// and arrays, streams and their filters, the page tree with inherited
// attributes, image samples, and hostile files, each of which must give one
// error with its code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exportkit/errors.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_read_image.h"
#include "pdf/pdf_reader.h"
#include "pdf/pdf_stream.h"
#include "pdf_reader_files.h"

namespace lm::docpress {
namespace {

using testing::MakePdf;
using testing::PageTree;

// The only error pushed, or 0 (and a failed expectation) when there are more or none.
uint32_t OnlyError(std::string* text = nullptr) {
  EXPECT_EQ(exportkit::GetErrorCount(), 1u);
  const char* detail = nullptr;
  const uint32_t code = exportkit::GetError(1, &detail);
  if (text != nullptr) *text = detail != nullptr ? detail : "";
  return code;
}

class PdfReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { exportkit::ClearErrors(); }
  void TearDown() override { exportkit::ClearErrors(); }
};

TEST_F(PdfReaderTest, HeaderGivesTheVersionOrError10001) {
  const struct {
    const char* first;
    double version;
  } cases[] = {{"%PDF-1.2", 1.2}, {"%PDF-1.7 ", 1.7}, {"%PDF-", 0}, {"%PDF-1.2a", 0}, {"%PDF-0", 0}, {"PDF-1.2", 0}};
  for (const auto& c : cases) {
    exportkit::ClearErrors();
    PdfReader reader(std::string(c.first) + "\r\n%\xE2\xE3\xCF\xD3\r\n");
    EXPECT_EQ(reader.ReadHeader(), c.version != 0) << c.first;
    if (c.version != 0) {
      EXPECT_DOUBLE_EQ(reader.version(), c.version) << c.first;
      EXPECT_EQ(exportkit::GetErrorCount(), 0u);
    } else {
      EXPECT_EQ(OnlyError(), 0x10001u) << c.first;
    }
  }
}

// Later versions' structures, encryption and loops are refused too.
TEST_F(PdfReaderTest, TailTableAndTrailerFaultsGiveTheirCodes) {
  const std::string good = MakePdf(PageTree());
  ASSERT_TRUE(PdfReader(good).ReadStructure());
  const size_t startxref = good.rfind("startxref");
  const size_t xref = good.find("\nxref") + 1;
  const std::string entry1 = good.substr(good.find("0000000000 65535 f") + 20, 20);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string file = good;
    file.replace(file.find(from), from.size(), to);
    return file;
  };
  const struct {
    const char* name;
    std::string file;
    uint32_t code;
  } cases[] = {
      {"no startxref", good.substr(0, startxref) + "%%EOF\n", 0x10008},
      {"no offset", good.substr(0, startxref) + "startxref\n%%EOF\n", 0x10008},
      {"no %%EOF", good.substr(0, good.rfind("%%EOF")), 0x10007},
      {"offset outside", good.substr(0, startxref) + "startxref\n999999\n%%EOF\n", 0x10055},
      {"offset not at xref", good.substr(0, startxref) + "startxref\n" + std::to_string(xref + 1) + "\n%%EOF\n",
       0x10055},
      {"two blanks", replaced(entry1, entry1.substr(0, 10) + "  " + entry1.substr(11)), 0x1000A},
      {"letter x", replaced(entry1, entry1.substr(0, 17) + "x" + entry1.substr(18)), 0x1000A},
      {"entry past the end", replaced(entry1, "9999999999 00000 n \n"), 0x1000A},
      {"section beyond numbers", replaced("\nxref\n0 ", "\nxref\n9999999 "), 0x1000A},
      {"cut inside a section", good.substr(0, xref + 30) + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n",
       0x1000A},
      {"cross-reference stream",
       good.substr(0, startxref) + "startxref\n" + std::to_string(good.find("1 0 obj")) + "\n%%EOF\n", 1},
      {"hybrid", MakePdf(PageTree(), "/XRefStm 9"), 1},
      {"encrypted", MakePdf(PageTree(), "/Encrypt 9 0 R"), 1},
      {"prev loop", MakePdf(PageTree(), "/Prev " + std::to_string(xref)), 0x10054},
      {"root not a reference", replaced("/Root 1 0 R", "/Root 1"), 0x1000E},
  };
  for (const auto& c : cases) {
    exportkit::ClearErrors();
    PdfReader reader(c.file);
    EXPECT_FALSE(reader.ReadStructure()) << c.name;
    std::string text;
    EXPECT_EQ(OnlyError(&text), c.code) << c.name << ": " << text;
  }
}

TEST_F(PdfReaderTest, CrossReferenceLinesEnterOffsetGenerationAndUse) {
  std::vector<std::string> objects = PageTree();
  objects.push_back("(free)");
  std::string file = MakePdf(objects);
  // Object 5 made free, its generation 3, in a free list that loops (0 -> 5 -> 0).
  const size_t entries = file.find("0000000000 65535 f");
  file.replace(entries, 18, "0000000005 65535 f");
  file.replace(entries + 20 * 5, 18, "0000000000 00003 f");
  PdfReader reader(file);
  ASSERT_TRUE(reader.ReadStructure());
  const PdfXrefEntry* catalog = reader.table().Find(1);
  ASSERT_NE(catalog, nullptr);
  EXPECT_EQ(catalog->offset, file.find("1 0 obj"));
  EXPECT_EQ(catalog->generation, 0);
  EXPECT_TRUE(catalog->inUse);
  const PdfXrefEntry* freed = reader.table().Find(5);
  ASSERT_NE(freed, nullptr);
  EXPECT_FALSE(freed->inUse);
  EXPECT_EQ(freed->generation, 3);
  EXPECT_EQ(reader.GetObject(5), nullptr);
  EXPECT_EQ(OnlyError(), 0x10057u);
}

TEST_F(PdfReaderTest, StringsNamesNumbersAndArraysReadAsPdfSpellsThem) {
  struct Case {
    const char* text;
    PdfKind kind;
    std::string value;  // a string's bytes, a name's text, a number as printed, an array's items
  };
  const Case cases[] = {
      {"(100% sure) % a comment", PdfKind::kString, "100% sure"},
      {"(a (nested) b\\) c\\\\)", PdfKind::kString, "a (nested) b) c\\"},
      {"(\\101\\102\\0x\\n\\\r\nz)", PdfKind::kString, std::string("AB\0x\nz", 6)},
      {"(line\r\nend)", PdfKind::kString, "line\nend"},
      {"<48 65 6c6C 6>", PdfKind::kString, "Hell`"},
      {"/A#20B", PdfKind::kName, "A B"},
      {"/Type", PdfKind::kName, "Type"},
      {"-12", PdfKind::kNumber, "-12"},
      {"+7", PdfKind::kNumber, "7"},
      {"-.5", PdfKind::kNumber, "-0.5"},
      {"4.", PdfKind::kNumber, "4"},
      {"[1 2 3]", PdfKind::kArray, "1 2 3"},
      {"[ 1 2 3 ]", PdfKind::kArray, "1 2 3"},
      {"[1 0 R 2 /N(s)]", PdfKind::kArray, "R1 2 N s"},
      {"[true false null]", PdfKind::kArray, "true false null"},
  };
  for (const Case& c : cases) {
    exportkit::ClearErrors();
    PdfReader reader(c.text);
    std::unique_ptr<PdfObject> object = reader.ParseObject();
    ASSERT_NE(object, nullptr) << c.text;
    ASSERT_EQ(object->GetType(), c.kind) << c.text;
    auto show = [](PdfObject* item) -> std::string {
      switch (item->GetType()) {
        case PdfKind::kString: return static_cast<PdfString*>(item)->text();
        case PdfKind::kName: return static_cast<PdfName*>(item)->GetText();
        case PdfKind::kNumber: return PdfFormatReal(static_cast<PdfNumber*>(item)->AsReal());
        case PdfKind::kReference: return "R" + std::to_string(static_cast<PdfReference*>(item)->targetNumber());
        case PdfKind::kBoolean: return static_cast<PdfBoolean*>(item)->value() ? "true" : "false";
        case PdfKind::kNull: return "null";
        default: return "?";
      }
    };
    std::string seen;
    if (c.kind == PdfKind::kArray) {
      auto* array = static_cast<PdfArray*>(object.get());
      for (size_t i = 0; i < array->size(); ++i) seen += (i ? " " : "") + show(array->At(i));
    } else {
      seen = show(object.get());
    }
    EXPECT_EQ(seen, c.value) << c.text;
    EXPECT_EQ(exportkit::GetErrorCount(), 0u) << c.text;
  }
  PdfReader wide(std::string("(\xFE\xFF\x00\x41\x00\xE9)", 8));
  auto object = wide.ParseObject();
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(static_cast<PdfString*>(object.get())->wide());
  EXPECT_EQ(static_cast<PdfString*>(object.get())->wideText(), u"A\u00E9");
}

TEST_F(PdfReaderTest, MalformedSyntaxGivesOneError) {
  const struct {
    std::string text;
    uint32_t code;
  } cases[] = {
      {"(runs to the end", 0x10003},
      {"<4G>", 0x10003},
      {"<48656c", 0x10003},
      {"/", 0x10004},
      {"/" + std::string(128, 'n'), 0x10004},
      {"12a", 0x10002},
      {"99999999999", 0x10002},
      {"1.2.3", 0x10002},
      {"endobj", 0x10006},
      {")", 0x10006},
      {"[1 2", 0x10016},
      {"<< /A 1 2 >>", 0x1001E},
      {"<< /A", 0x1001E},
      {"99999999 0 R", 0x1001C},
      {std::string(10000, '[') + std::string(10000, ']'), 0x1000B},
      {std::string(5000, '[') + std::string(5000, '<') + "<", 0x1000B},
  };
  for (const auto& c : cases) {
    exportkit::ClearErrors();
    PdfReader reader(c.text);
    EXPECT_EQ(reader.ParseObject(), nullptr) << c.text.substr(0, 20);
    EXPECT_EQ(OnlyError(), c.code) << c.text.substr(0, 20);
  }
  // 256 levels are read; one more is refused.
  PdfReader deep(std::string(256, '[') + std::string(256, ']'));
  EXPECT_NE(deep.ParseObject(), nullptr);
  PdfReader deeper(std::string(257, '[') + std::string(257, ']'));
  EXPECT_EQ(deeper.ParseObject(), nullptr);
}

TEST_F(PdfReaderTest, StreamsReadTheirLengthAndUndoTheirFilters) {
  const std::string text = "BT /F1 12 Tf (Hello) Tj ET\n" + std::string(3000, 'q');
  std::string flate;
  ASSERT_TRUE(PdfDeflate(text.data(), text.size(), &flate));
  std::string hex;
  for (unsigned char c : text) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
  const struct {
    const char* name;
    std::string dictionary, data;
  } cases[] = {
      {"plain", "", text},
      {"flate", "/Filter /FlateDecode", flate},
      {"ascii85 over flate", "/Filter [/ASCII85Decode /FlateDecode]",
       PdfEncodeAscii85(flate.data(), flate.size(), true)},
      {"hex", "/Filter /ASCIIHexDecode", hex + ">"},
      {"run length", "/Filter /RunLengthDecode", PdfEncodeRunLength(text.data(), text.size())},
  };
  for (const auto& c : cases) {
    exportkit::ClearErrors();
    for (bool indirectLength : {false, true}) {
      std::vector<std::string> objects = PageTree();
      const std::string length = indirectLength ? "6 0 R" : std::to_string(c.data.size());
      objects[3] = "<< /Length " + length + " " + c.dictionary + " >>\nstream\r\n" + c.data + "\nendstream";
      objects.push_back("(unused)");
      objects.push_back(std::to_string(c.data.size()));
      PdfReader reader(MakePdf(objects));
      ASSERT_TRUE(reader.ReadStructure()) << c.name;
      PdfObject* stream = reader.GetObject(4);
      ASSERT_NE(stream, nullptr) << c.name << indirectLength;
      ASSERT_EQ(stream->GetType(), PdfKind::kStream);
      EXPECT_EQ(static_cast<PdfStream*>(stream)->data(), c.data) << c.name;
      std::string decoded;
      ASSERT_TRUE(reader.DecodeData(*static_cast<PdfStream*>(stream), &decoded)) << c.name;
      EXPECT_EQ(decoded, text) << c.name;
      EXPECT_EQ(exportkit::GetErrorCount(), 0u) << c.name;
    }
  }
}

TEST_F(PdfReaderTest, PngPredictorRowsAreUndoneByTheirOwnFilters) {
  // Rows of three grey samples after Sub, Up, Average and Paeth (worked by hand).
  const std::string rows("\x01\x0A\x0A\x0A\x02\x01\x02\x03\x03\x07\x07\x08\x04\x01\x02\x03", 16);
  const struct {
    std::string rows;
    bool ok;
  } cases[] = {{rows, true}, {rows.substr(0, 12) + "\x05" + rows.substr(13), false}};
  for (const auto& c : cases) {
    exportkit::ClearErrors();
    std::string flate;
    ASSERT_TRUE(PdfDeflate(c.rows.data(), c.rows.size(), &flate));
    std::vector<std::string> objects = PageTree();
    objects[3] = "<< /Length " + std::to_string(flate.size()) +
                 " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Columns 3 >> >>\nstream\n" + flate +
                 "\nendstream";
    PdfReader reader(MakePdf(objects));
    ASSERT_TRUE(reader.ReadStructure());
    std::string decoded;
    EXPECT_EQ(reader.DecodeData(*static_cast<PdfStream*>(reader.GetObject(4)), &decoded), c.ok);
    if (c.ok) {
      EXPECT_EQ(decoded, "\x0A\x14\x1E\x0B\x16\x21\x0C\x18\x24\x0D\x1A\x27");
    } else {
      EXPECT_EQ(OnlyError(), 0x10011u);
    }
  }
}

TEST_F(PdfReaderTest, HostileStreamsAndObjectsGiveOneError) {
  std::string bomb;
  const std::string zeros(1 << 20, '\0');
  ASSERT_TRUE(PdfDeflate(zeros.data(), zeros.size(), &bomb));
  ASSERT_LT(bomb.size() * 900, zeros.size());  // nearly a thousandfold
  const struct {
    const char* name;
    std::string object4;
    uint32_t code;
  } cases[] = {
      {"no length", "<< >>\nstream\r\nabc\nendstream", 0x10011},
      {"negative length", "<< /Length -3 >>\nstream\r\nabc\nendstream", 0x10011},
      {"length past the file", "<< /Length 99999999 >>\nstream\r\nabc\nendstream", 0x10011},
      {"length to no object", "<< /Length 77 0 R >>\nstream\r\nabc\nendstream", 0x10057},
      {"length to itself", "<< /Length 4 0 R >>\nstream\r\nabc\nendstream", 0x10013},
      {"length too short", "<< /Length 1 >>\nstream\r\nabc\nendstream", 0x10011},
      {"length a name", "<< /Length /L >>\nstream\r\nabc\nendstream", 0x10011},
      {"something after", "<< /A 1 >> 5 endobj", 0x1000D},
      {"deep nesting", std::string(10000, '[') + std::string(10000, ']'), 0x1000B},
      {"string to the end", "(" + std::string(500, 'x'), 0x10003},
  };
  for (const auto& c : cases) {
    exportkit::ClearErrors();
    std::vector<std::string> objects = PageTree();
    objects[3] = c.object4;
    PdfReader reader(MakePdf(objects));
    ASSERT_TRUE(reader.ReadStructure()) << c.name;
    EXPECT_EQ(reader.GetObject(4), nullptr) << c.name;
    std::string text;
    EXPECT_EQ(OnlyError(&text), c.code) << c.name << ": " << text;
  }
  // The nearly thousandfold stream within a lowered limit, and past it.
  std::vector<std::string> objects = PageTree();
  objects[3] =
      "<< /Length " + std::to_string(bomb.size()) + " /Filter /FlateDecode >>\nstream\n" + bomb + "\nendstream";
  for (size_t limit : {size_t{2} << 20, size_t{1} << 19}) {
    exportkit::ClearErrors();
    PdfReadLimits limits;
    limits.maxDecodedBytes = limit;
    PdfReader reader(MakePdf(objects), limits);
    ASSERT_TRUE(reader.ReadStructure());
    auto* stream = static_cast<PdfStream*>(reader.GetObject(4));
    ASSERT_NE(stream, nullptr);
    std::string decoded;
    EXPECT_EQ(reader.DecodeData(*stream, &decoded), limit > zeros.size());
    if (limit > zeros.size()) {
      EXPECT_EQ(decoded, zeros);
    } else {
      std::string text;
      EXPECT_EQ(OnlyError(&text), 0x10011u);
      EXPECT_EQ(text, "decoded data exceed 524288 bytes");
    }
  }
  // Filters the reader does not undo are refused as not supported.
  objects[3] = "<< /Length 3 /Filter /LZWDecode >>\nstream\nabc\nendstream";
  exportkit::ClearErrors();
  PdfReader lzw(MakePdf(objects));
  ASSERT_TRUE(lzw.ReadStructure());
  std::string decoded;
  EXPECT_FALSE(lzw.DecodeData(*static_cast<PdfStream*>(lzw.GetObject(4)), &decoded));
  EXPECT_EQ(OnlyError(), 1u);
}

TEST_F(PdfReaderTest, PageTreeIsWalkedInOrderWithInheritedAttributes) {
  // 1 catalog, 2 root (MediaBox, Resources), 3 a /Pages kid with its own
  // MediaBox and Rotate, 4 and 5 its pages, 6 a page of the root with a CropBox.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 3 /MediaBox [0 0 612 792] /Resources << /ProcSet [/PDF] >> >>",
      "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /MediaBox [0 0 300 400] /Rotate 90 >>",
      "<< /Type /Page /Parent 3 0 R >>",
      "<< /Type /Page /Parent 3 0 R /MediaBox 7 0 R /Rotate 0 >>",
      "<< /Type /Page /Parent 2 0 R /CropBox [10 10 20.5 20] >>",
      "[0 0 100 -100]",
  };
  PdfReader reader(MakePdf(objects));
  ASSERT_EQ(reader.ReadExisting(), 1);
  PdfReader walk(MakePdf(objects));
  ASSERT_TRUE(walk.ReadStructure());
  const struct {
    uint32_t number;
    double box[4];
    int32_t rotate;
  } expected[] = {{4, {0, 0, 300, 400}, 90}, {5, {0, 0, 100, -100}, 0}, {6, {0, 0, 612, 792}, -1}};
  for (const auto& e : expected) {
    PdfDictionary* page = walk.NextPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->number(), e.number);
    double box[4];
    ASSERT_TRUE(walk.PageRect(kNameMediaBox, box));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(box[i], e.box[i]) << e.number;
    auto* rotate = static_cast<PdfNumber*>(walk.PageAttribute(PdfNameToId("Rotate"), PdfKind::kNumber));
    EXPECT_EQ(rotate != nullptr ? rotate->AsInteger() : -1, e.rotate);
    EXPECT_NE(walk.PageAttribute(kNameResources, PdfKind::kDictionary), nullptr);
  }
  double crop[4];
  EXPECT_TRUE(walk.PageRect(PdfNameToId("CropBox"), crop));
  EXPECT_FLOAT_EQ(crop[2], 20.5);
  EXPECT_EQ(walk.NextPage(), nullptr);
  EXPECT_FALSE(walk.failed());

  // A kid listed twice (a loop through the tree), a /Pages without Kids.
  for (const char* root : {"<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 1 /MediaBox [0 0 1 1] >>",
                           "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 1 /MediaBox [0 0 1 1] >>",
                           "<< /Type /Pages /Count 1 /MediaBox [0 0 1 1] >>"}) {
    exportkit::ClearErrors();
    std::vector<std::string> looped = {objects[0], root, "<< /Type /Page /Parent 2 0 R >>"};
    PdfReader bad(MakePdf(looped));
    EXPECT_EQ(bad.ReadExisting(), 0) << root;
    EXPECT_EQ(OnlyError(), 0x10031u) << root;
  }
}

TEST_F(PdfReaderTest, ImageSamplesAreRepackedAndDecodedAsPdfDefines) {
  auto image = [](const std::string& dictionary, const std::string& data) {
    std::vector<std::string> objects = PageTree();
    objects.push_back("<< /Type /XObject /Subtype /Image " + dictionary + " /Length " + std::to_string(data.size()) +
                      " >>\nstream\n" + data + "\nendstream");
    return MakePdf(objects);
  };
  const struct {
    const char* name;
    std::string dictionary, data;
    int32_t mode, bits;
    std::string samples;
  } cases[] = {
      {"4-bit grey", "/Width 4 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 4", "\x01\x2F", kPdfReadGrey, 8,
       std::string("\x00\x01\x02\x0F", 4)},
      {"4-bit grey, Decode [1 0]", "/Width 4 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 4 /Decode [1 0]",
       "\x01\x2F", kPdfReadGrey, 8, std::string("\x0F\x0E\x0D\x00", 4)},
      {"2-bit RGB rows", "/Width 1 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 2", "\xE4\x1B", kPdfReadRgb, 8,
       std::string("\x03\x02\x01\x00\x01\x02", 6)},
      {"bitmap", "/Width 10 /Height 1 /BitsPerComponent 1", "\xA5\xC0", kPdfReadBitmap, 1, "\xA5\xC0"},
      {"bitmap Decode [1 0]", "/Width 10 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]",
       "\xA5\xC0", kPdfReadBitmap, 1, std::string("\x5A\x00", 2)},
      {"indexed",
       "/Width 3 /Height 1 /ColorSpace [/Indexed /DeviceRGB 3 <000000ffffff00ff00ff0000>] /BitsPerComponent 2", "\x1B",
       kPdfReadIndexed, 8, std::string("\x00\x01\x02", 3)},
      {"CMYK half range", "/Width 1 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8 /Decode [0 .5 0 1 0 1 1 0]",
       std::string("\xFF\x80\x00\xFF", 4), kPdfReadCmyk, 8, std::string("\x80\x80\x00\x00", 4)},
  };
  for (const auto& c : cases) {
    exportkit::ClearErrors();
    PdfReader reader(image(c.dictionary, c.data));
    ASSERT_TRUE(reader.ReadStructure()) << c.name;
    auto* stream = static_cast<PdfStream*>(reader.GetObject(5));
    ASSERT_NE(stream, nullptr) << c.name;
    PdfReadImage read;
    ASSERT_TRUE(PdfReadImageSamples(reader, *stream, &read)) << c.name;
    EXPECT_EQ(read.mode, c.mode) << c.name;
    EXPECT_EQ(read.bits, c.bits) << c.name;
    EXPECT_EQ(read.samples, c.samples) << c.name;
  }
  const struct {
    const char* name;
    std::string dictionary, data;
    uint32_t code;
  } refused[] = {
      {"overflowing size", "/Width 65536 /Height 65536 /ColorSpace /DeviceRGB /BitsPerComponent 8", "x", 0x10022},
      {"short data", "/Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8", "xyz", 0x10022},
      {"Decode of the wrong length", "/Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Decode [0 1]",
       "abc", 0x10021},
      {"16 bits", "/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 16", "ab", 1},
      {"Lab", "/Width 1 /Height 1 /ColorSpace [/Lab << >>] /BitsPerComponent 8", "abc", 1},
      {"not an image", "/Width 1 /Height 1 /Subtype /Form", "a", 0x1000B},
  };
  for (const auto& c : refused) {
    exportkit::ClearErrors();
    std::string dictionary = c.dictionary;
    std::string file = image(dictionary, c.data);
    if (std::string(c.name) == "not an image") file.replace(file.find("/Subtype /Image"), 15, "/Subtype /Imagx");
    PdfReader reader(file);
    ASSERT_TRUE(reader.ReadStructure()) << c.name;
    auto* stream = static_cast<PdfStream*>(reader.GetObject(5));
    ASSERT_NE(stream, nullptr) << c.name;
    PdfReadImage read;
    EXPECT_FALSE(PdfReadImageSamples(reader, *stream, &read)) << c.name;
    EXPECT_EQ(OnlyError(), c.code) << c.name;
  }
}

}  // namespace
}  // namespace lm::docpress
