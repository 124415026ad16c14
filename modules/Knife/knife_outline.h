// The paths the knife hands to the combination engine: the outline of the
// object being cut (an arc as its pie) and the knife's track.
#pragma once

#include <cstdint>
#include <vector>

#include "combine.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/paths_types.h"

namespace lm::knife {

// The object's outline through its own transformation; owns the host's
// blocks.
class ObjectOutline {
 public:
  ObjectOutline() = default;
  ~ObjectOutline();
  ObjectOutline(const ObjectOutline&) = delete;
  ObjectOutline& operator=(const ObjectOutline&) = delete;

  KnifePath& path() { return path_; }
  // Open subpaths of an arc run on to its centre and back to their start.
  void CloseAsPie(double centerX, double centerY);
  CombinePath AsCombinePath(int32_t* attribute) const;

 private:
  KnifePath path_{};
  std::vector<double> pie_;  // the points once closed as a pie
  std::vector<int32_t> pieCounts_;
};

// 0 when the outline was read (an arc's closed as its pie), else the
// host's status.
int32_t ReadObjectOutline(ObjectRef object, ObjectOutline& outline);

CombinePath KnifeCombinePath(const KnifePath& knife, int32_t* attribute);

// Frees the record's two blocks and clears it.
void FreeKnifePath(KnifePath& path);

}  // namespace lm::knife
