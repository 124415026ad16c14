// PostScript, EPS and Illustrator files that are not PDF inside become PDF
// through the Ghostscript program, run safely: with its file operators
// restricted, a time limit, an environment of its own and a private folder
// that holds only its input copy and its output, removed afterwards.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace filterkit::detail {

// How long Ghostscript may run before it is ended.
inline constexpr uint32_t kGhostscriptMilliseconds = 15000;

// The PDF Ghostscript writes of the PostScript in `input` (an EPS is cut to
// its bounding box); false with a one-line reason.
bool PostScriptToPdf(std::span<const uint8_t> input, bool encapsulated, std::vector<uint8_t>& pdf, std::string& error);

// The PostScript of a DOS EPS (its binary header stripped), or the input.
std::span<const uint8_t> PostScriptPart(std::span<const uint8_t> input);

}  // namespace filterkit::detail
