// Giving the selection a URL and taking it away again, each object in an
// undo group of its own, and the recorded form of an assignment that the
// host plays back onto whatever is selected then.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/records.h"

namespace lm {
struct ActionDescriptor;
struct ActionPlayRecord;
}  // namespace lm

namespace lm::linkmarks {

inline constexpr uint32_t kUrlAssignmentBytes = 528;
// What a field may hold, and what a recorded URL may be, without its NUL.
inline constexpr uint32_t kMaxFieldUrl = 255;
inline constexpr uint32_t kUrlAssignmentAction = 26422;
inline constexpr uint32_t kUrlQuietAction = 26423;

struct UrlAssignment {
  char url[kUrlAssignmentBytes];
  int32_t linkStyleOn;
  ColorRecord linkColor;
  uint8_t styleBits;  // 1 bold, 2 italic, 4 underline
};

// `url` as a link text: control characters removed, "http://" put in front
// of "www." and "ww2."; false when it cannot be a link (blanks, a bare
// scheme, too long), with `url` then undefined.
bool NormaliseLinkText(char (&url)[kUrlAssignmentBytes]);

// Gives `object` the assignment's URL: 0 when done or when there is nothing
// to do (a locked layer, a text that cannot be a link). A failure ends the
// object's undo group with it, so the object keeps its earlier URL, and is
// shown in an alert.
int32_t AssignUrl(ObjectRef object, const UrlAssignment& record);
// Takes the URL away from `object` (-1: the edited selection, or the style
// of new text when nothing is in edit) in an undo group of its own; on
// text also the link style when `linkStyleOn`.
int32_t UnassignUrl(ObjectRef object, bool linkStyleOn = true);

// Records an assignment as a step of the host's recording (only while it
// records); the step's status.
int32_t RecordUrlAssignment(const UrlAssignment& record);
// Reads a recorded assignment and gives it to every selected object; -1 or
// the host's status for a descriptor that does not read whole, with nothing
// assigned.
int32_t ReplayUrlAssignment(ActionDescriptor* descriptor);
// TM_ACTION_PLAY.
int32_t PlayUrlAction(ActionPlayRecord& record);

// While one of the image slicer's tools is current and slices are selected
// on it, with no objects selected: the slices become the selection (true),
// for Assign and Unassign to give them the URL; then the selection is
// emptied again.
bool SelectSlicesForUrl();
void RestoreSelectionAfterSlices(bool replaced);

}  // namespace lm::linkmarks
