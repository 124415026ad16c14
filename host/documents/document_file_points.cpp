// The points' text (host/document_file_points.h). The numbers go through the
// JSON library's own float formatter, the one its dump uses, so that the
// two can never disagree on a digit.
#include "host/document_file_points.h"

#include <cmath>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/fixed.h"

namespace lm::host::docfile {
namespace {

// Pieces gather to this size before they go to the sink.
constexpr size_t kPieceSize = 64 * 1024;

class PieceWriter {
 public:
  explicit PieceWriter(const TextSink& sink) : sink_(sink) { text_.reserve(kPieceSize + 4 * kJsonNumberRoom); }
  ~PieceWriter() = default;
  PieceWriter(const PieceWriter&) = delete;
  PieceWriter& operator=(const PieceWriter&) = delete;

  void Put(const char* text, size_t size) { text_.append(text, size); }
  void Spaces(int count) {
    if (count > 0) text_.append(size_t(count), ' ');
  }
  void Number(double value) {
    char number[kJsonNumberRoom];
    text_.append(number, size_t(JsonNumberText(number, value) - number));
  }
  // Hands on what has gathered once it is a piece's worth.
  void Step() {
    if (text_.size() >= kPieceSize) Flush();
  }
  void Flush() {
    if (!text_.empty()) sink_(text_.data(), text_.size());
    text_.clear();
  }

 private:
  const TextSink& sink_;
  std::string text_;
};

}  // namespace

char* JsonNumberText(char* out, double value) {
  // As the dump writes a number that is not finite.
  if (!std::isfinite(value)) {
    std::memcpy(out, "null", 4);
    return out + 4;
  }
  return nlohmann::detail::to_chars(out, out + kJsonNumberRoom, value);
}

void WritePointsJson(const std::vector<FixedPoint>& points, const JsonPlace& place, const TextSink& sink) {
  if (points.empty()) {
    sink("[]", 2);
    return;
  }
  PieceWriter out(sink);
  if (place.step < 0) {
    out.Put("[", 1);
    for (size_t i = 0; i < points.size(); ++i) {
      out.Put(i == 0 ? "[" : ",[", i == 0 ? 1 : 2);
      out.Number(FixedToDouble(points[i].h));
      out.Put(",", 1);
      out.Number(FixedToDouble(points[i].v));
      out.Put("]", 1);
      out.Step();
    }
    out.Put("]", 1);
    out.Flush();
    return;
  }
  // The dump's layout: each array's items on lines of their own, one step
  // in from the line the array starts on, its closing bracket back there.
  const int pair = place.column + place.step, number = pair + place.step;
  out.Put("[\n", 2);
  for (size_t i = 0; i < points.size(); ++i) {
    out.Spaces(pair);
    out.Put("[\n", 2);
    out.Spaces(number);
    out.Number(FixedToDouble(points[i].h));
    out.Put(",\n", 2);
    out.Spaces(number);
    out.Number(FixedToDouble(points[i].v));
    out.Put("\n", 1);
    out.Spaces(pair);
    out.Put(i + 1 < points.size() ? "],\n" : "]\n", i + 1 < points.size() ? 3 : 2);
    out.Step();
  }
  out.Spaces(place.column);
  out.Put("]", 1);
  out.Flush();
}

}  // namespace lm::host::docfile
