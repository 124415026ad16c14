// Reading every object of a 2,000-page PDF file written by Ghostscript's
// pdfwrite (compatibility level 1.4): the docpress reader (header,
// cross-reference table, catalog, page tree, then each object of the table
// by its number) beside pypdf's walk over the same objects, timed inside
// Python so that the interpreter's start is not counted. Median of five
// rounds each; the ratio is printed (target at most 1).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "exportkit/errors.h"
#include "pdf/pdf_reader.h"

namespace {

constexpr int kPages = 2000;
constexpr int kRounds = 5;

constexpr char kPypdfWalk[] = R"(
import sys, time
from pypdf import PdfReader
start = time.perf_counter()
reader = PdfReader(sys.argv[1])
count = 0
for number in sorted(n for entries in reader.xref.values() for n in entries if n != 0):
    if reader.get_object(number) is not None:
        count += 1
print(time.perf_counter() - start, count)
)";

using lm::bench::Median;

}  // namespace

int main() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lumaro-pdf-read-bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string ps = (folder / "pages.ps").string(), pdf = (folder / "pages.pdf").string();
  const std::string script = (folder / "walk.py").string();
  {
    std::ofstream out(ps);
    out << "%!PS\n/Helvetica findfont 10 scalefont setfont\n";
    for (int page = 1; page <= kPages; ++page) {
      out << (page % 2 ? "<< /PageSize [612 792] >>" : "<< /PageSize [595 842] >>") << " setpagedevice\n";
      for (int line = 0; line < 20; ++line)
        out << 0.01 * line << " setgray 40 " << 750 - 30 * line << " moveto (Page " << page << " line " << line
            << ") show 200 " << 750 - 30 * line << " 100 10 rectfill\n";
      out << "showpage\n";
    }
    std::ofstream(script) << kPypdfWalk;
  }
  const std::string make =
      "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -dCompatibilityLevel=1.4 -o '" + pdf + "' '" + ps + "'";
  if (std::system(make.c_str()) != 0) {
    std::fprintf(stderr, "Ghostscript could not write the file\n");
    return 1;
  }
  std::printf("%d pages: %ju bytes of PDF\n", kPages, std::uintmax_t(std::filesystem::file_size(pdf)));

  std::vector<double> ours, theirs;
  size_t objects = 0;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<lm::docpress::PdfReader> reader = lm::docpress::PdfReader::Open(pdf.c_str());
    size_t read = 0;
    if (reader == nullptr || !reader->ReadHeader() || !reader->ReadStructure()) {
      std::fprintf(stderr, "the reader refused the file: %x\n", lm::exportkit::GetLatestError());
      return 1;
    }
    for (const lm::docpress::PdfXrefEntry& entry : std::vector<lm::docpress::PdfXrefEntry>(reader->table().entries()))
      if (entry.inUse && reader->GetObject(entry.number) != nullptr) ++read;
    ours.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    objects = read;

    FILE* walk = popen(("/usr/bin/python3 '" + script + "' '" + pdf + "'").c_str(), "r");
    double seconds = -1;
    size_t counted = 0;
    if (walk == nullptr || std::fscanf(walk, "%lf %zu", &seconds, &counted) != 2 || pclose(walk) != 0) {
      std::fprintf(stderr, "pypdf did not walk the file\n");
      return 1;
    }
    theirs.push_back(seconds);
    if (counted != read) std::printf("objects read: ours %zu, pypdf %zu\n", read, counted);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::filesystem::remove_all(folder);
  const double a = Median(ours), b = Median(theirs);
  std::printf("%zu objects: reader %.3f s, pypdf %.3f s; peak memory %.1f MiB\n", objects, a, b,
              usage.ru_maxrss / 1024.0);
  std::printf("PDF read: ours / pypdf = %.2f (target at most 1.00)\n", a / b);
  return 0;
}
