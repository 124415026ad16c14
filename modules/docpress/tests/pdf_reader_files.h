// Small PDF files for the reader's tests: objects numbered from 1 in the
// order given, a cross-reference table of 20-byte entries, a trailer and the
// tail.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace lm::docpress::testing {

// Catalog, page tree root (with the media box), one page, its contents.
inline std::vector<std::string> PageTree() {
  return {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>",
          "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>", "<< /Length 8 >>\nstream\r\n0 0 m S\n\nendstream"};
}

inline std::string MakePdf(const std::vector<std::string>& objects, const std::string& header = "%PDF-1.4") {
  std::string file = header + "\r\n%\xE2\xE3\xCF\xD3\r\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\r\n" + objects[i] + "\r\nendobj\r\n";
  }
  const size_t xref = file.size();
  file += "xref\r\n0 " + std::to_string(objects.size() + 1) + "\r\n0000000000 65535 f\r\n";
  for (size_t offset : offsets) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", offset);
    file += entry;
  }
  file += "trailer\r\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\r\nstartxref\r\n" +
          std::to_string(xref) + "\r\n%%EOF\r\n";
  return file;
}

}  // namespace lm::docpress::testing
