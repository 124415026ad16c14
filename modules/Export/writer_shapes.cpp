// The shapes the gate hands the writer. Until the kit's paths and shapes are
// written, each is only noted (the writer takes it, so the host draws nothing
// in its place) and nothing reaches the kit.
#include <string>

#include "insofilt.h"

namespace lm::exporter {
namespace {

std::string Verb(const char* shape, int32_t verb) { return std::string(shape) + " " + std::to_string(verb); }

}  // namespace

int32_t CExInsoFilt::Note(std::string primitive) {
  primitives.push_back(std::move(primitive));
  return 1;
}

int32_t CExInsoFilt::ExDrawRoundRect(int32_t verb, const FixedRect*, Fixed, Fixed) {
  return Note(Verb("round rect", verb));
}
int32_t CExInsoFilt::ExDrawOval(int32_t verb, const FixedRect*) { return Note(Verb("oval", verb)); }
int32_t CExInsoFilt::ExDrawRect(int32_t verb, const FixedRect*) { return Note(Verb("rect", verb)); }
int32_t CExInsoFilt::ExDrawLine(const FixedPoint*, const FixedPoint*) { return Note("line"); }
int32_t CExInsoFilt::FPDrawBezier(int32_t verb, const DoublePoint*, const int32_t*, int16_t) {
  return Note(Verb("bezier", verb));
}
int32_t CExInsoFilt::FPDrawPolygon(int32_t verb, const DoublePoint*, const int32_t*, int16_t) {
  return Note(Verb("polygon", verb));
}
int32_t CExInsoFilt::FPLowDrawPolygon(int32_t verb, const DoublePoint*, const int32_t*, int16_t) {
  return Note(Verb("low polygon", verb));
}
int32_t CExInsoFilt::FPLowDrawBezier(int32_t verb, const DoublePoint*, const int32_t*, int16_t) {
  return Note(Verb("low bezier", verb));
}

}  // namespace lm::exporter
