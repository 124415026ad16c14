#include "document_file_path.h"

#include <algorithm>
#include <vector>

#include "host/document_file.h"

namespace lm::host::docfile {

std::string JsonPath::Text() const {
  std::vector<const JsonPath*> steps;
  size_t size = 0;
  for (const JsonPath* step = this; step != nullptr; step = step->parent_) {
    steps.push_back(step);
    size += step->segment_.size();
  }
  std::string text;
  text.reserve(size);
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) text += (*it)->segment_;
  return text;
}

void Fail(const JsonPath& path, std::string problem) {
  std::string where = path.Text();
  throw DocumentFileError(where.empty() ? "/" : std::move(where), std::move(problem));
}

}  // namespace lm::host::docfile

namespace lm::host {

std::string DocumentFileError::Message(const std::string& where, const std::string& problem) {
  if (where.empty()) return problem;
  constexpr size_t kShown = 60;  // bytes of each end
  const size_t head = where.size() > 4 * kShown ? where.find('/', kShown) : std::string::npos;
  const size_t tail = head == std::string::npos ? head : where.rfind('/', where.size() - kShown);
  if (tail == std::string::npos || tail <= head) return where + ": " + problem;
  const auto skipped = std::count(where.begin() + std::ptrdiff_t(head), where.begin() + std::ptrdiff_t(tail), '/');
  return where.substr(0, head) + "/(" + std::to_string(skipped) + " steps)" + where.substr(tail) + ": " + problem;
}

}  // namespace lm::host
