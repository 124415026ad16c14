#include "text_layout_cache.h"

#include <mutex>
#include <type_traits>
#include <unordered_map>

#include "host/fonts.h"

namespace lm::host::layout {
namespace {

template <typename T>
void Append(std::string& key, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A length first, so that two lists can never run into each other.
template <typename T>
void AppendAll(std::string& key, const T* values, size_t count) {
  Append(key, count);
  key.append(reinterpret_cast<const char*>(values), count * sizeof(T));
}

size_t BytesOf(const std::string& key, const TextLayout& layout) {
  size_t bytes = key.size() + sizeof layout + layout.shapeProblem.size();
  for (const LaidLine& line : layout.lines)
    bytes += sizeof line + line.carets.size() * sizeof(double) + line.moved.size() * sizeof(int32_t);
  return bytes;
}

struct Kept {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const TextLayout>> layouts;
  size_t bytes = 0;
};

// Kept for the whole run and never taken apart: freeing tens of megabytes
// of layouts one by one as the program ends would only delay its exit.
Kept& TheKept() {
  static Kept& kept = *new Kept;
  return kept;
}

constexpr size_t kKeptBytes = size_t(48) << 20;

}  // namespace

std::string LayoutKey(const Fonts& fonts, const TextContent& content, const LayoutRequest& request) {
  std::string key;
  key.reserve(content.chars.size() + content.styles.size() * sizeof(TextStyle) +
              content.paragraphs.size() * sizeof(ParagraphFormat) + 256);
  Append(key, fonts.state());
  AppendAll(key, content.chars.data(), content.chars.size());
  AppendAll(key, content.runs.data(), content.runs.size());
  AppendAll(key, content.styles.data(), content.styles.size());
  AppendAll(key, content.paragraphs.data(), content.paragraphs.size());
  Append(key, content.rulers.size());
  for (const RulerBytes& ruler : content.rulers) AppendAll(key, ruler.data(), ruler.size());
  AppendAll(key, content.ownRuler.data(), content.ownRuler.size());
  Append(key, content.data);
  AppendAll(key, content.shapeBlock.data(), content.shapeBlock.size());
  AppendAll(key, content.lineSpacing.data(), content.lineSpacing.size());
  Append(key, content.frameInfo);
  const LayoutFrame& f = request.frame;  // field by field: its padding holds anything
  for (double edge : {f.left, f.top, f.right, f.bottom, f.insetTop, f.insetLeft, f.insetBottom, f.insetRight})
    Append(key, edge);
  Append(key, f.shape);
  Append(key, f.autoSize);
  AppendAll(key, request.shapeBlock.data(), request.shapeBlock.size());
  AppendAll(key, request.lineSpacing.data(), request.lineSpacing.size());
  Append(key, bool(request.slant));
  Append(key, bool(request.inlinePicture));
  Append(key, request.vertical);
  Append(key, request.repellers.size());
  for (const RepelArea& a : request.repellers) {
    for (double edge : {a.left, a.top, a.right, a.bottom}) Append(key, edge);
    Append(key, a.oval);
  }
  return key;
}

std::shared_ptr<const TextLayout> KeptLayout(const std::string& key) {
  Kept& kept = TheKept();
  const std::lock_guard lock(kept.mutex);
  const auto it = kept.layouts.find(key);
  return it == kept.layouts.end() ? nullptr : it->second;
}

void KeepLayout(std::string key, std::shared_ptr<const TextLayout> layout) {
  Kept& kept = TheKept();
  const size_t bytes = BytesOf(key, *layout);
  const std::lock_guard lock(kept.mutex);
  if (kept.bytes + bytes > kKeptBytes) {
    kept.layouts.clear();
    kept.bytes = 0;
  }
  if (kept.layouts.try_emplace(std::move(key), std::move(layout)).second) kept.bytes += bytes;
}

}  // namespace lm::host::layout
