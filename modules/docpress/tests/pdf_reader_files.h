// The page tree the reader's tests start from.
#pragma once

#include <string>
#include <vector>

#include "host_testing/pdf_files.h"

namespace lm::docpress::testing {

using lm::testing::MakePdf;

// Catalog, page tree root (with the media box), one page, its contents.
inline std::vector<std::string> PageTree() {
  return {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>",
          "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>", "<< /Length 8 >>\nstream\r\n0 0 m S\n\nendstream"};
}

}  // namespace lm::docpress::testing
