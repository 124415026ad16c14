// The open dialog's PDF reader, lower half: tokens, dictionaries, the
// cross-reference table and its chains, on files written here, by qpdf,
// Ghostscript and cairo, and on damaged and cut ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "pdf_test_files.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::MakePdf;
using PdfReaderTest = lm::import::testing::PdfFileTest;

TEST_F(PdfReaderTest, DictionariesReadOnlyTheSubset) {
  struct Case {
    const char* text;
    uint32_t result;
    const char* key;  // looked up when read
    int32_t type;
    const char* value;  // a name's or string's text, or a number
  };
  const Case cases[] = {
      {"<< /Count 3>>\n", kPdfMalformed, "", 0, ""},  // a number ends only at white space
      {"<< /Count 3 >>\n", kPdfOk, "Count", kPdfNumber, "3"},
      {"<< /Type/Page >>\n", kPdfMalformed, "", 0, ""},
      {"<< /Type/Page /A >>\n", kPdfOk, "Type/Page", kPdfName, "A"},  // one key
      {"<< /Open false /Next /A >>\n", kPdfOk, "Next", kPdfName, "A"},
      {"<< /Open true >>\n", kPdfOk, "Open", kPdfBoolean, "1"},
      {"<< /Inner << /A 1 >> /B 2 >>\n", kPdfOk, "B", kPdfNumber, "2"},
      {"<< /Inner << /A 1 >> /B 2 >>\n", kPdfMissing, "Inner", 0, ""},
      {"<< /A null /B >>\n", kPdfOk, "A", kPdfName, "B"},
      {"<< /P 12 0 R >>\n", kPdfOk, "P", kPdfReference, "12"},
      {"<< /P 12 0\nR >>\n", kPdfMalformed, "", 0, ""},  // a reference lies on one line
      {"<< /P 12\n/Q 1 >>\n", kPdfOk, "P", kPdfNumber, "12"},
      {"<< /T (a\\)b\\101\\\nc) >>\n", kPdfMalformed, "", 0, ""},  // \) is refused
      {"<< /T (a b\\101\\\nc\\\\) >>\n", kPdfOk, "T", kPdfString, "a bAc\\"},
      {"<< /T (cut\n) >>\n", kPdfMalformed, "", 0, ""},
      {"<< /K [ 1 2 0 R /N 5 ] >>\n", kPdfOk, "K", kPdfArrayValue, "4"},
      {"<< /K [1 2 3 4] >>\n", kPdfMalformed, "", 0, ""},
      {"<< /K [ <00ff> 1 ] >>\n", kPdfOk, "K", kPdfArrayValue, "1"},
      {"<< /K <00ff> >>\n", kPdfMalformed, "", 0, ""},
      {"<< /K [ (s) ] >>\n", kPdfMalformed, "", 0, ""},
      {"<< /K 1.5 >>\n", kPdfMalformed, "", 0, ""},
      {"<< /9 1 >>\n", kPdfMalformed, "", 0, ""},
      {"<< /K 99999999999 >>\n", kPdfMalformed, "", 0, ""},
      {"<< /K 1 ", kPdfMalformed, "", 0, ""},  // cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PdfFile& file = Open(c.text);
    PdfDictionary d;
    int32_t end = 0;
    const uint32_t e = PdfParseDictionary(file, 0, &end, d);
    if (c.result != kPdfOk && c.result != kPdfMissing) {
      EXPECT_EQ(e, c.result);
      continue;
    }
    ASSERT_EQ(e, kPdfOk);
    EXPECT_EQ(end, int32_t(std::string(c.text).rfind(">>") + 2));
    const PdfValue* v = d.Find(c.key);
    if (c.result == kPdfMissing) {
      EXPECT_EQ(v, nullptr);
      continue;
    }
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, c.type);
    if (c.type == kPdfName || c.type == kPdfString) {
      EXPECT_EQ(v->text, c.value);
    }
    if (c.type == kPdfNumber || c.type == kPdfBoolean) {
      EXPECT_EQ(v->number, std::atof(c.value));
    }
    if (c.type == kPdfReference) {
      EXPECT_EQ(v->objectNumber, std::atoi(c.value));
    }
    if (c.type == kPdfArrayValue) {
      EXPECT_EQ(v->array->Count(), std::atoi(c.value));
    }
  }
}

TEST_F(PdfReaderTest, XrefEntriesTakeThreeLineEnds) {
  struct Case {
    const char* text;
    uint32_t result;
  };
  for (const Case c : {Case{"0000000017 00000 n\r\n", kPdfOk}, Case{"0000000017 00000 n \n", kPdfOk},
                       Case{"0000000017 00000 n \r", kPdfOk}, Case{"0000000017 00000 n\n", kPdfMalformed},
                       Case{"0000000017 00000 x \n", kPdfMalformed}, Case{"00000000a7 00000 n \n", kPdfMalformed}}) {
    SCOPED_TRACE(c.text);
    PdfXrefEntry entry;
    int32_t used = 0;
    const std::string text = c.text;
    ASSERT_EQ(PdfParseXrefEntry(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()), entry, &used),
              c.result);
    if (c.result == kPdfOk) {
      EXPECT_EQ(entry.offset, 17);
    }
  }
}

TEST_F(PdfReaderTest, StreamsResolveTheirLengthThroughTheTable) {
  PdfFile& file = Open(MakePdf({"<< /Type /Catalog >>", "<< /Length 3 0 R >>\nstream\nabcdef\r\n\r\nendstream", "6",
                                "<< /Length 6 >>\nstream\nxy\r\n\r\nendstream"}));
  PdfDictionary trailer;
  ASSERT_EQ(PdfReadFileStructure(file, table_, trailer), kPdfOk);
  PdfObject object;
  ASSERT_EQ(PdfReadObject(file, table_, *trailer.Find("Root"), object), kPdfOk);
  ASSERT_NE(object.dictionary, nullptr);
  EXPECT_TRUE(object.dictionary->Find("Type")->IsName("Catalog"));
  PdfValue reference;
  reference.type = kPdfReference;
  reference.objectNumber = 2;
  ASSERT_EQ(PdfReadObject(file, table_, reference, object), kPdfOk);
  EXPECT_EQ(object.valueType, kPdfStream);
  EXPECT_EQ(std::string(object.stream.begin(), object.stream.end()), "abcdef");
  reference.objectNumber = 4;
  ASSERT_EQ(PdfReadObject(file, table_, reference, object), kPdfOk);
  EXPECT_EQ(std::string(object.stream.begin(), object.stream.end()), "xy") << "line ends at the end are dropped";
  reference.objectNumber = 9;
  EXPECT_EQ(PdfReadObject(file, table_, reference, object), kPdfMissing);
  reference.objectNumber = 0;
  EXPECT_EQ(PdfReadObject(file, table_, reference, object), kPdfMalformed) << "a free entry";
  file.table = nullptr;
  reference.objectNumber = 2;
  EXPECT_EQ(PdfReadObject(file, table_, reference, object), kPdfMalformed) << "no table for the length yet";
}

// The trailer is found from the end even when it lies in the first chunk of
// a longer file; an update's newer offsets stay after its /Prev is read.
TEST_F(PdfReaderTest, TrailersAndUpdatesFromTheEnd) {
  {
    std::string pdf = MakePdf({"<< /Type /Catalog >>"});
    pdf += std::string(600, ' ') + "\n";
    PdfFile& file = Open(pdf);
    PdfDictionary trailer;
    EXPECT_EQ(PdfReadFileStructure(file, table_, trailer), kPdfOk);
  }
  {
    // Binary stream data with zero bytes just before the table.
    const std::string zeros(40, '\0');
    PdfFile& file = Open(MakePdf({"<< /Type /Catalog >>", "<< /Length 40 >>\nstream\n" + zeros + "\nendstream"}));
    PdfDictionary trailer;
    EXPECT_EQ(PdfReadFileStructure(file, table_, trailer), kPdfOk);
  }
  {
    PdfFile& file = Open("%PDF-1.4\n" + std::string(1000, 'x') + "\n");
    PdfDictionary trailer;
    EXPECT_EQ(PdfReadFileStructure(file, table_, trailer), kPdfMalformed);
  }
  {
    // An update replacing object 1 at a new offset.
    std::string pdf = MakePdf({"<< /Type /Catalog /Old true >>"});
    const size_t firstXref = pdf.find("xref");
    const size_t replaced = pdf.size();
    pdf += "1 0 obj\n<< /Type /Catalog /New true >>\nendobj\n";
    const size_t xref = pdf.size();
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", replaced);
    pdf += std::string("xref\n1 1\n") + entry + "trailer\n<< /Size 2 /Root 1 0 R /Prev " + std::to_string(firstXref) +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    PdfFile& file = Open(pdf);
    PdfDictionary trailer;
    ASSERT_EQ(PdfReadFileStructure(file, table_, trailer), kPdfOk);
    PdfObject object;
    ASSERT_EQ(PdfReadObject(file, table_, *trailer.Find("Root"), object), kPdfOk);
    EXPECT_NE(object.dictionary->Find("New"), nullptr);
  }
}

// What the tools write reads, except a table kept in a stream, which this
// reader does not take; the thumbnail's image reads from every one.
TEST_F(PdfReaderTest, FilesOfQpdfGhostscriptAndCairo) {
  Script();
  const std::string plain = Scratch("thumb.pdf");
  Tool("qpdf --qdf " + plain + " " + Scratch("qdf.pdf"));
  Tool("qpdf --linearize " + plain + " " + Scratch("linear.pdf"));
  Tool("qpdf --object-streams=generate " + plain + " " + Scratch("objstm.pdf"));
  Tool("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -sOutputFile=" + Scratch("gs.pdf") +
       " -c 'newpath 10 10 moveto 90 90 lineto stroke showpage'");
  Tool(std::string(LUMARO_PYTHON) + " -c \"import cairo; s = cairo.PDFSurface('" + Scratch("cairo.pdf") +
       "', 100, 80); c = cairo.Context(s); c.rectangle(10, 10, 50, 40); c.fill(); c.show_page(); s.finish()\"");
  struct Case {
    const char* name;
    uint32_t result;
    bool linearized;
  };
  for (const Case c :
       {Case{"thumb.pdf", kPdfOk, false}, Case{"qdf.pdf", kPdfOk, false}, Case{"linear.pdf", kPdfOk, true},
        Case{"objstm.pdf", kPdfMalformed, false}, Case{"gs.pdf", kPdfOk, false}, Case{"cairo.pdf", kPdfOk, false}}) {
    SCOPED_TRACE(c.name);
    PdfFile& file = OpenPath(Scratch(c.name));
    PdfDictionary trailer;
    int objects = 0;
    ASSERT_EQ(ReadAll(file, trailer, &objects), c.result);
    if (c.result != kPdfOk) continue;
    EXPECT_GT(objects, 2);
    ASSERT_NE(trailer.Find("Root"), nullptr);
    EXPECT_TRUE(trailer.Find("Root")->Is(kPdfReference));
    PdfLinearization linearization;
    PdfXrefTable other;
    PdfDictionary first;
    ASSERT_EQ(file.Seek(1, 0), 0);
    ASSERT_EQ(PdfCheckHeader(file), kPdfOk);
    EXPECT_EQ(PdfReadLinearization(file, linearization, other, first) == kPdfOk, c.linearized);
    if (c.linearized) {
      EXPECT_EQ(linearization.pageCount, 3);
    }
  }
}

TEST_F(PdfReaderTest, HeadersNeedAVersionAndWhiteSpace) {
  struct Case {
    const char* text;
    uint32_t result;
  };
  for (const Case c : {Case{"%PDF-1.4\n", kPdfOk}, Case{"%PDF-1.7 x", kPdfOk}, Case{"%PDF-1.4x", kPdfMalformed},
                       Case{"%PDF-.4\n  ", kPdfMalformed}, Case{"%PDF-1\n   ", kPdfMalformed},
                       Case{"%PDF-1.", uint32_t(-1)}, Case{"%!PS-Adobe", kPdfMalformed}}) {
    SCOPED_TRACE(c.text);
    PdfFile& file = Open(c.text);
    EXPECT_EQ(PdfCheckHeader(file), c.result);
  }
}

// Hostile files: loops, a claimed table of 2^31 objects, an encrypted
// trailer; each ends the read as malformed at once.
TEST_F(PdfReaderTest, LoopsHugeCountsAndEncryptionEndTheRead) {
  std::string selfPrev = MakePdf({"<< /Type /Catalog >>"});
  {
    const size_t xref = selfPrev.find("xref");
    selfPrev.insert(selfPrev.find(" >>\nstartxref"), " /Prev " + std::to_string(xref));
  }
  // Two updates naming each other.
  std::string ring = MakePdf({"<< /Type /Catalog >>"});
  {
    const size_t first = ring.find("xref");
    const size_t second = ring.size();
    ring += "xref\n1 1\n0000000015 00000 n \ntrailer\n<< /Size 2 /Prev " + std::to_string(first) + " >>\nstartxref\n" +
            std::to_string(first) + "\n%%EOF\n";
    ring.insert(ring.find(" >>\nstartxref"), " /Prev " + std::to_string(second));
  }
  std::string huge = MakePdf({"<< /Type /Catalog >>"});
  huge.replace(huge.find("xref\n0 2"), 8, "xref\n0 2147483647");
  std::string far = MakePdf({"<< /Type /Catalog >>"});
  far.replace(far.find("xref\n0 2"), 8, "xref\n2147483000 2");
  struct Case {
    const char* name;
    std::string pdf;
  };
  const Case cases[] = {
      {"a /Prev naming its own section", selfPrev},
      {"two sections naming each other", ring},
      {"2^31 objects", huge},
      {"object numbers past the file", far},
      {"encrypted", MakePdf({"<< /Type /Catalog >>"}, "/Encrypt 1 0 R ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PdfFile& file = Open(c.pdf);
    PdfDictionary trailer;
    lm::import::testing::ExpectWithinBadInputBounds(
        [&] { EXPECT_EQ(PdfReadFileStructure(file, table_, trailer), kPdfMalformed); });
    EXPECT_LT(table_.entries.size(), 1024u);
  }
  // A /Length naming its own object, and two naming each other.
  PdfFile& file =
      Open(MakePdf({"<< /Type /Catalog >>", "<< /Length 2 0 R >>\nstream\nab\nendstream",
                    "<< /Length 4 0 R >>\nstream\nab\nendstream", "<< /Length 3 0 R >>\nstream\nab\nendstream"}));
  PdfDictionary trailer;
  ASSERT_EQ(PdfReadFileStructure(file, table_, trailer), kPdfOk);
  for (int32_t n : {2, 3}) {
    PdfValue reference;
    reference.type = kPdfReference;
    reference.objectNumber = n;
    PdfObject object;
    EXPECT_EQ(PdfReadObject(file, table_, reference, object), kPdfMalformed) << n;
    EXPECT_TRUE(file.objectsBeingRead.empty());
  }
}

// Cut at every 64th byte and flipped at random (a fixed seed): never read
// outside what was read (ASan), never slow, never large.
TEST_F(PdfReaderTest, CutAndFlippedFilesNeverCrash) {
  Script();
  const std::string plain = Scratch("thumb.pdf");
  Tool("qpdf --linearize " + plain + " " + Scratch("linear.pdf"));
  std::mt19937 random(90);
  for (const char* name : {"thumb.pdf", "linear.pdf"}) {
    const std::string whole = lm::testing::ReadText(Scratch(name));
    std::vector<std::string> damaged;
    for (size_t cut = 0; cut < whole.size(); cut += 64) damaged.push_back(whole.substr(0, cut));
    for (int i = 0; i < 200; ++i) {
      std::string flipped = whole;
      for (int k = 0; k < 4; ++k) flipped[random() % flipped.size()] ^= char(1 << (random() % 8));
      damaged.push_back(flipped);
    }
    int cutRead = 0;
    for (size_t i = 0; i < damaged.size(); ++i) {
      PdfFile& file = Open(damaged[i]);
      PdfDictionary trailer;
      SCOPED_TRACE(std::string(name) + " " + std::to_string(i));
      uint32_t e = 0;
      lm::import::testing::ExpectWithinBadInputBounds([&] { e = ReadAll(file, trailer); });
      if (damaged[i].size() < whole.size() && e == kPdfOk) ++cutRead;
    }
    EXPECT_EQ(cutRead, 0) << name << ": a file cut before its end has no trailer to read";
  }
}

}  // namespace
