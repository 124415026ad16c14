// Byte-exact text of the PDF objects: numbers, names, strings, dictionaries,
// operations and streams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exportkit/errors.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_object.h"
#include "pdf/pdf_operation.h"
#include "pdf/pdf_stream.h"

namespace lm::docpress {
namespace {

// Writes at a given column of a fresh string output.
std::string BodyAt(PdfObject& object, uint32_t column = 0) {
  PdfStringSink sink;
  PdfOutput out(&sink);
  out.Write(std::string(column, '.').data(), column, false);
  EXPECT_TRUE(object.WriteBody(out));
  return sink.text().substr(column);
}

class PdfSyntaxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exportkit::ClearErrors();
    PdfFreeDynamicNames();
  }
};

TEST_F(PdfSyntaxTest, NumbersTrimRealsAndBreakPastColumn70) {
  struct Case {
    std::unique_ptr<PdfNumber> number;
    uint32_t column;
    const char* text;
  } cases[] = {
      {PdfNumber::Integer(0), 0, "0"},      {PdfNumber::Integer(-5), 0, "-5"},
      {PdfNumber::Real(0.5f), 0, "0.5"},    {PdfNumber::Real(1.0f), 0, "1"},
      {PdfNumber::Real(100.0f), 0, "100"},  {PdfNumber::Real(-12.25f), 0, "-12.25"},
      {PdfNumber::Real(0.1f), 0, "0.1"},    {PdfNumber::Real(1.0f / 3), 0, "0.33333"},
      {PdfNumber::Real(0.000001f), 0, "0"}, {PdfNumber::Integer(7), 70, "7"},
      {PdfNumber::Integer(7), 71, "\r\n7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BodyAt(*c.number, c.column), c.text) << c.text;
  }
  PdfReference reference(12, 0);
  EXPECT_EQ(BodyAt(reference), "12 0 R");
  EXPECT_EQ(BodyAt(reference, 71), "\r\n12 0 R");
}

// Reals are "%7.5f" without the blanks, trailing zeros and point, for every
// value: ties of the decimal form, values that round to zero (keeping the
// sign), large ones and those printf writes as words.
TEST_F(PdfSyntaxTest, RealsAreWhatPrintfWritesTrimmed) {
  const auto printed = [](double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%7.5f", value);
    std::string text = buffer;
    text.erase(0, text.find_first_not_of(' '));
    if (text.find('.') != std::string::npos) {
      while (!text.empty() && text.back() == '0') text.pop_back();
      if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
  };
  std::vector<double> values = {0.0,      -0.0,       0.000005, 0.000015, 0.0000049999,     -0.000004, 2.5,
                                1e-300,   1e15 + 0.5, 1e40,     -1e40,    123456.789015,    0.125e-4,  612,
                                INFINITY, -INFINITY,  NAN,      -NAN,     1.0 / 3,          -2.000005, 99999.999995,
                                0.015625, -0.015625,  1e-30,    -1e-31,   999999999.999995, 1e9,       -0.0000049};
  uint64_t bits = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 20000; ++i) {
    bits ^= bits << 13, bits ^= bits >> 7, bits ^= bits << 17;
    // Coordinates as the writer meets them, and halves of the last place.
    values.push_back(double(int64_t(bits % 200000001) - 100000000) / 65536.0);
    values.push_back((double(int64_t(bits % 2000001) - 1000000) + 0.5) / 100000.0);
    // Single-precision operands, as the content operators hold them.
    values.push_back(double(float(int64_t(bits % 2000000001) - 1000000000) / 64.0f));
  }
  for (double value : values) EXPECT_EQ(PdfFormatReal(value), printed(value)) << value;
}

TEST_F(PdfSyntaxTest, StandardNameTableIsSearchedByText) {
  EXPECT_EQ(PdfStdNameId("Pages"), 90u);
  EXPECT_EQ(PdfStdNameId("pages"), 0u);
  EXPECT_EQ(PdfStdNameId(""), 180u);  // the empty name sorts first
  EXPECT_EQ(PdfStdNameId("zeta"), PdfStdNameId("zeta"));
  EXPECT_NE(PdfStdNameId("zeta"), 0u);
  EXPECT_EQ(PdfStdNameId(".notdef"), 1024u);
  EXPECT_EQ(PdfStdNameId("uni20AC"), 1741u);
  EXPECT_EQ(PdfStdNameId("Osaka"), 255u);
  EXPECT_EQ(PdfStdNameText(66), nullptr);
  size_t found = 0;
  for (const PdfStdName& name : kPdfStdNames) found += PdfStdNameId(name.text) == name.id;
  EXPECT_EQ(found, kPdfStdNameCount);
}

TEST_F(PdfSyntaxTest, DynamicNamesAreNumberedAndEscaped) {
  const uint32_t a = PdfNameToId("A B");
  EXPECT_EQ(a, kPdfDynamicNameBase | 1);
  EXPECT_EQ(PdfNameToId("A B"), a);
  PdfNameToId("a/b");
  EXPECT_EQ(PdfNameText(PdfNewResourceName(nullptr)), std::string("Rx03"));
  PdfName spaced(a);
  PdfName slashed(PdfNameToId("a/b"));
  PdfName standard(kNamePages);
  PdfName empty(kNameEmpty);
  PdfName none(0);
  EXPECT_EQ(BodyAt(spaced), "/A#20B");
  EXPECT_EQ(BodyAt(slashed), "/a#2Fb");
  EXPECT_EQ(BodyAt(standard), "/Pages");
  EXPECT_EQ(BodyAt(empty), "\r\n");
  EXPECT_EQ(BodyAt(none), "");
  EXPECT_EQ(BodyAt(standard, 71), "\r\n/Pages");
  PdfName unknown(kPdfDynamicNameBase | 99);
  PdfStringSink sink;
  PdfOutput out(&sink);
  EXPECT_FALSE(unknown.WriteBody(out));
  EXPECT_EQ(exportkit::GetLatestError(), 0x10058u);
  // The escape never overruns its output.
  char small[5];
  PdfEscapeName("  x", small, sizeof small);
  EXPECT_STREQ(small, "#20");
}

TEST_F(PdfSyntaxTest, StringsEscapeAndContinueLines) {
  PdfString bytes("a\n\xE9(");
  EXPECT_EQ(BodyAt(bytes), "(a\\012\\351\\050)");
  PdfString shortText(std::string(20, 'x').c_str());
  EXPECT_EQ(BodyAt(shortText), "(" + std::string(20, 'x') + ")");
  PdfString longText(std::string(100, 'x').c_str());
  EXPECT_EQ(BodyAt(longText), "(" + std::string(59, 'x') + "\\\r\n" + std::string(41, 'x') + ")");
  std::string spaced = std::string(45, 'y') + " " + std::string(30, 'z');
  PdfString breaksAfterSpace(spaced.c_str());
  EXPECT_EQ(BodyAt(breaksAfterSpace), "(" + std::string(45, 'y') + " \\\r\n" + std::string(30, 'z') + ")");
  PdfString wide(std::u16string(u"A("));
  EXPECT_EQ(BodyAt(wide), std::string("(\xFE\xFF\x00"
                                      "A\x00\\050)",
                                      11));
}

TEST_F(PdfSyntaxTest, DictionariesInlineOrOnePairPerLine) {
  PdfDictionary three;
  three.SetLong(PdfNameToId("A"), 1);
  three.SetLong(PdfNameToId("B"), 2);
  three.SetLong(PdfNameToId("K"), 3);
  EXPECT_EQ(BodyAt(three), "<</A 1 /B 2 /K 3>>");
  EXPECT_EQ(BodyAt(three, 40), "\r\n<<\r\n/A 1\r\n/B 2\r\n/K 3\r\n>>\r\n");
  three.SetLong(PdfNameToId("L"), 4);
  EXPECT_EQ(BodyAt(three), "<<\r\n/A 1\r\n/B 2\r\n/K 3\r\n/L 4\r\n>>\r\n");

  PdfStringSink sink;
  PdfOutput out(&sink);
  out.SetLastNumber(11);
  auto* font = new PdfDictionary;
  font->SetIndirect(out.NextNumber(), out, true);
  font->SetNameId(kNameType, kNameFont);
  font->SetNameId(PdfStdNameId("Subtype"), PdfStdNameId("Type1"));
  font->SetNameId(PdfStdNameId("BaseFont"), PdfNameToId("Helvetica"));
  ASSERT_TRUE(font->Write(out));
  EXPECT_EQ(sink.text(),
            "12 0 obj\r\n<<\r\n/Type /Font\r\n/Subtype /Type1\r\n/BaseFont /Helvetica\r\n>>\r\nendobj\r\n");
  EXPECT_TRUE(out.table().Find(12)->written);
  delete font;
  EXPECT_EQ(out.table().Find(12)->object, nullptr);  // the entry stays, detached
  EXPECT_EQ(out.table().Find(12)->offset, 0u);
}

TEST_F(PdfSyntaxTest, DictionarySettersKeepKindsAndLookupsReportMisses) {
  PdfDictionary dictionary;
  EXPECT_EQ(dictionary.TypeOf(kNameType, false), PdfKind::kMissing);
  EXPECT_EQ(exportkit::GetErrorCount(), 0);
  EXPECT_EQ(dictionary.GetLong(kNameCount), 0);
  const char* text = nullptr;
  EXPECT_EQ(exportkit::GetLatestError(&text), 0x10019u);
  EXPECT_STREQ(text, "Count");
  dictionary.SetNameId(kNameType, kNamePage);
  EXPECT_FALSE(dictionary.SetLong(kNameType, 3));
  EXPECT_EQ(exportkit::GetLatestError(&text), 2u);
  EXPECT_STREQ(text, "CPdfDictionary::SetLong");
  EXPECT_EQ(dictionary.GetNameId(kNameType), kNamePage);

  PdfStringSink sink;
  PdfOutput out(&sink);
  std::unique_ptr<PdfNumber> length = PdfNumber::Integer(1);
  length->SetIndirect(out.NextNumber(), out, false);
  dictionary.SetReference(kNameLength, length.get());
  EXPECT_TRUE(dictionary.SetLong(kNameLength, 42));  // sets the referenced number
  EXPECT_EQ(length->AsInteger(), 42);
  exportkit::ClearErrors();
  EXPECT_EQ(dictionary.GetDictionary(kNameLength, PdfLookup::kDirectOnly), nullptr);
  EXPECT_EQ(exportkit::GetLatestError(), 0x1000Fu);

  PdfResource resources;
  resources.SetProcSetId(kNamePdf);
  resources.SetProcSetId(kNamePdf);
  EXPECT_EQ(BodyAt(resources), "<</ProcSet [/PDF]>>");
  PdfArray empty;
  EXPECT_EQ(BodyAt(empty), "[]");
}

TEST_F(PdfSyntaxTest, OperatorTableAndOperations) {
  ASSERT_NE(PdfFindOperator(540), nullptr);
  EXPECT_STREQ(PdfFindOperator(540)->text, "Tf");
  EXPECT_STREQ(PdfFindOperator(540)->format, "NF");
  EXPECT_EQ(PdfFindOperator(530)->format, nullptr);
  EXPECT_STREQ(PdfFindOperator(561)->text, "\"");
  EXPECT_EQ(PdfFindOperator(503), nullptr);
  EXPECT_EQ(PdfFindOperator(0), nullptr);

  PdfOperandValues cm = PdfReals({1, 0, 0, 1, 10.5f, 20});
  std::unique_ptr<PdfOperation> matrix = PdfMakeOperation(508, &cm);
  EXPECT_EQ(BodyAt(*matrix), "1 0 0 1 10.5 20 cm");
  std::unique_ptr<PdfOperation> save = PdfMakeOperation(530);
  EXPECT_EQ(BodyAt(*save), "q");
  struct Rounding {
    float value;
    const char* text;
  } rounding[] = {{2.5f, "3 j"}, {-2.5f, "-2 j"}};
  for (const Rounding& r : rounding) {
    PdfOperandValues v = PdfReals({r.value});
    std::unique_ptr<PdfOperation> join = PdfMakeOperation(522, &v);
    EXPECT_EQ(BodyAt(*join), r.text);
  }
  PdfOperandValues font;
  font.kind = 6;
  font.integers[0] = static_cast<int32_t>(PdfNewResourceName(nullptr));
  font.reals[1] = 12.0f;
  std::unique_ptr<PdfOperation> tf = PdfMakeOperation(540, &font);
  EXPECT_EQ(BodyAt(*tf), "/Rx01 12 Tf");
  EXPECT_EQ(PdfMakeOperation(508, nullptr), nullptr);
  EXPECT_EQ(exportkit::GetLatestError(), 0x1005Du);
  EXPECT_EQ(PdfMakeOperation(503), nullptr);
}

TEST_F(PdfSyntaxTest, MemoryOutputJoinsOperationsWithBlanks) {
  PdfMemoryOutput joined;
  joined.Write("q", 1, true);
  joined.Write("Q", 1, true);
  EXPECT_EQ(joined.text(), "q Q");
}

}  // namespace
}  // namespace lm::docpress
