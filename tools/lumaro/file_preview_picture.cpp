#include "file_preview_picture.h"

#include <system_error>

#include "host/file_preview_picture.h"
#include "host/host.h"

namespace lumaro {

std::string RenderFilePreview(lm::host::Host& host, const std::filesystem::path& file, int32_t width, int32_t height,
                              const std::filesystem::path& out) {
  // Written beside the output first: a file without a preview leaves it as it was.
  const std::filesystem::path part = out.string() + ".part";
  std::string problem;
  const lm::host::ShownPreview shown =
      lm::host::PreviewInDialogArea(host, file.string(), width, height, part.string(), &problem);
  std::error_code ignored;
  if (problem.empty() && shown.drawn) std::filesystem::rename(part, out, ignored);
  std::filesystem::remove(part, ignored);
  if (!problem.empty()) return problem;
  return shown.drawn ? "" : file.string() + ": no preview";
}

}  // namespace lumaro
