// PostScript, EPS and Illustrator files that are not PDF inside become PDF
// through the Ghostscript program, run safely: with its file operators
// restricted, limits on its time, processor time, memory and output, an
// environment of its own and a private folder that holds only its input copy
// and its output, removed afterwards. It dies with the run that started it;
// the folders of runs that were killed are swept by the next one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace filterkit::detail {

// How long Ghostscript may run before it is ended.
inline constexpr uint32_t kGhostscriptMilliseconds = 15000;

// What one run of Ghostscript may take.
struct GhostscriptLimits {
  uint32_t milliseconds = kGhostscriptMilliseconds;  // wall time
  uint32_t processorSeconds = kGhostscriptMilliseconds / 1000;
  uint64_t memoryBytes = uint64_t(1) << 30;    // its address space
  uint64_t outputBytes = uint64_t(512) << 20;  // the largest file it may write
};

// The PDF Ghostscript writes of the PostScript in `input` (an EPS is cut to
// its bounding box); false with a one-line reason, Ghostscript's own where
// it gave one.
bool PostScriptToPdf(std::span<const uint8_t> input, bool encapsulated, std::vector<uint8_t>& pdf, std::string& error,
                     const GhostscriptLimits& limits = {});

// The prefix of the private folders in the temporary folder; a folder's
// name holds the id of the process that made it after the prefix.
inline constexpr const char* kGhostscriptFolderPrefix = "lumaro-gs-";
// Removes the private folders of processes that no longer run: only
// folders of this user, of mode 0700, named with a process id.
void SweepStaleGhostscriptFolders(const std::string& base);

// The PostScript of a DOS EPS (its binary header stripped), or the input.
std::span<const uint8_t> PostScriptPart(std::span<const uint8_t> input);

}  // namespace filterkit::detail
