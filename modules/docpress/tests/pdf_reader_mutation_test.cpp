// Mutation fuzzing of the reader of existing PDF files on a fixed set:
// damaged copies (bytes, digits, cuts, repeated and inserted runs) of small
// files made here and of a file Ghostscript writes go through the whole
// read — structure, every object of the table, every stream's decoding,
// the page walk and every image's samples — which must refuse them or
// finish, without reading outside what it was given (ASan, UBSan), in time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "exportkit/errors.h"
#include "host_testing/run_command.h"
#include "pdf/pdf_read_image.h"
#include "pdf/pdf_reader.h"
#include "pdf/pdf_stream.h"
#include "pdf_reader_files.h"

namespace lm::docpress {
namespace {

// One input through everything the reader offers, as a fuzzer's entry
// (data and size) would run it; the answer is always 0.
int ReadWholeFile(const uint8_t* data, size_t size) {
  exportkit::ClearErrors();
  PdfReadLimits limits;
  limits.maxDecodedBytes = size_t{16} << 20;
  PdfReader reader(std::string(reinterpret_cast<const char*>(data), size), limits);
  if (reader.ReadHeader() && reader.ReadStructure()) {
    std::string decoded;
    const std::vector<PdfXrefEntry> entries = reader.table().entries();
    for (const PdfXrefEntry& entry : entries) {
      PdfObject* object = entry.inUse ? reader.GetObject(entry.number) : nullptr;
      if (object == nullptr || object->GetType() != PdfKind::kStream) continue;
      auto* stream = static_cast<PdfStream*>(object);
      reader.DecodeData(*stream, &decoded);
      PdfReadImage image;
      PdfReadImageSamples(reader, *stream, &image);
    }
    while (reader.NextPage() != nullptr) {
      double box[4];
      reader.PageRect(kNameMediaBox, box);
      reader.PageAttribute(kNameResources, PdfKind::kDictionary);
    }
  }
  PdfReader(std::string(reinterpret_cast<const char*>(data), size), limits).ReadExisting();
  exportkit::ClearErrors();
  return 0;
}

std::vector<std::string> PdfReaderSeeds() {
  using testing::MakePdf;
  using testing::PageTree;
  std::vector<std::string> seeds{MakePdf(PageTree())};
  const std::string text = "BT /F1 12 Tf 72 700 Td (Hello) Tj ET\n" + std::string(200, 'q');
  std::string flate;
  PdfDeflate(text.data(), text.size(), &flate);
  std::vector<std::string> objects = PageTree();
  objects[3] = "<< /Length 6 0 R /Filter [/ASCII85Decode /FlateDecode] >>\nstream\n" +
               PdfEncodeAscii85(flate.data(), flate.size(), true) + "\nendstream";
  objects.push_back(
      "<< /Type /XObject /Subtype /Image /Width 4 /Height 2 /ColorSpace [/Indexed /DeviceRGB 1 <000000ffffff>] "
      "/BitsPerComponent 4 /Decode [1 0] /Filter /ASCIIHexDecode /Length 9 >>\nstream\n01234567>\nendstream");
  objects.push_back(std::to_string(PdfEncodeAscii85(flate.data(), flate.size(), true).size()));
  seeds.push_back(MakePdf(objects));
  std::string rows("\x02\x01\x02\x03\x04\x01\x02\x03", 8), packed;
  PdfDeflate(rows.data(), rows.size(), &packed);
  objects = PageTree();
  objects[3] = "<< /Length " + std::to_string(packed.size()) +
               " /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 3 >> >>\nstream\n" + packed +
               "\nendstream";
  seeds.push_back(MakePdf(objects));
  if (lm::testing::HasCommand("gs")) {
    const std::string path = std::string("/tmp/pdfread-seed-") + std::to_string(::getpid()) + ".pdf";
    lm::testing::RunCommand(
        "echo '<< /PageSize [200 300] >> setpagedevice 0 0 1 setrgbcolor 10 10 80 40 rectfill "
        "/Helvetica findfont 12 scalefont setfont 20 100 moveto (Seed) show showpage' | "
        "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -dCompatibilityLevel=1.4 -o '" +
        path + "' -");
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::remove(path.c_str());
    if (!bytes.empty()) seeds.push_back(bytes);
  }
  return seeds;
}

// LUMARO_FUZZ_ROUNDS=N runs N mutants a seed (by hand); CI runs 1,500.
int MutantsPerSeed() {
  const char* rounds = std::getenv("LUMARO_FUZZ_ROUNDS");
  return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 1500;
}

TEST(PdfReaderMutationTest, DamagedFilesAreRefusedOrRead) {
  std::mt19937 random(100);
  const int perSeed = MutantsPerSeed();
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> seeds = PdfReaderSeeds();
  ASSERT_GE(seeds.size(), 3u);
  size_t mutants = 0;
  for (const std::string& seed : seeds) {
    // The seed itself reads whole.
    PdfReader clean(seed);
    EXPECT_EQ(clean.ReadExisting(), 1) << exportkit::GetLatestError();
    exportkit::ClearErrors();
    for (int round = 0; round < perSeed; ++round, ++mutants) {
      std::string file = seed;
      switch (round % 6) {
        case 0:  // a few bytes anywhere
          for (int k = 0; k < 1 + int(random() % 4); ++k) file[random() % file.size()] = char(random());
          break;
        case 1:  // digits: offsets, lengths, counts, numbers
          for (int k = 0; k < 3; ++k) {
            size_t at = random() % file.size();
            while (at < file.size() && (file[at] < '0' || file[at] > '9')) ++at;
            if (at < file.size()) file[at] = "0123456789-9"[random() % 12];
          }
          break;
        case 2:  // cut short
          file.resize(random() % file.size());
          break;
        case 3: {  // a run repeated
          const size_t at = random() % file.size(), length = 1 + random() % 64;
          const std::string run = file.substr(at, length);
          for (int k = 0; k < 1 + int(random() % 50); ++k) file.insert(at, run);
          break;
        }
        case 4: {  // structure inserted: nesting, delimiters, keywords
          static const char* const kBits[] = {"[[[[[[[[", "<<<<",     ">>",     "]", "(", ")", "\\",  "<", "R",
                                              " 0 R ",    "stream\n", "endobj", "%", "/", "#", "obj", "-", "."};
          const size_t at = random() % file.size();
          for (int k = 0; k < 1 + int(random() % 8); ++k) file.insert(at, kBits[random() % std::size(kBits)]);
          break;
        }
        default:  // a block overwritten by another part of the file
          if (file.size() > 64) {
            const size_t from = random() % (file.size() - 32), to = random() % (file.size() - 32);
            file.replace(to, 32, file.substr(from, 32));
          }
          break;
      }
      ReadWholeFile(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    }
  }
  EXPECT_GE(mutants, 3u * size_t(perSeed));
  // The reading time follows the files' sizes.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120) * (perSeed / 1500 + 1));
}

}  // namespace
}  // namespace lm::docpress
