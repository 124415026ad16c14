// Comments and link styles of text runs. The host marks the styles of the
// selected runs it changed with a pending reference over the reference each
// had; every marked style is then re-pointed to a record of the extension
// table built from its old record. Records are never changed in place: equal
// records are shared through the table's find-or-append.
#pragma once

#include <cstdint>
#include <vector>

#include "object_comments.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::linkmarks {

// The record `old` (empty: none) with a comment added to its comment list
// (the only one when `append` is 0); part B follows part A unchanged.
std::vector<uint8_t> RecordWithComment(const std::vector<uint8_t>& old, const char* reviewer, const char* comment,
                                       const void* data, uint32_t size, int32_t kind, int16_t append, uint32_t ticks);
// The record `old` with the first comment of its list whose comment text is
// `comment` replaced (its tick count kept, the replacement's ignored) or,
// without a replacement, taken out; a record without that comment as it
// was. `left` is how many comments its list keeps.
std::vector<uint8_t> RecordWithCommentReplaced(const std::vector<uint8_t>& old, const char* comment,
                                               const CommentView* replacement, int32_t* left);
std::vector<uint8_t> RecordWithoutComment(const std::vector<uint8_t>& old, const char* comment, int32_t* left);
// The record `old` (empty: none) with `part` as its link style part.
std::vector<uint8_t> RecordWithLinkStyle(const std::vector<uint8_t>& old, const std::vector<uint8_t>& part);

// A record of the picture (recorded drawing bytes) with its frame's size
// (16.16 points); its number, 0 when there is no picture or it is not stored.
int32_t AddPictureRecord(const void* picture, uint32_t size, Fixed height, Fixed width);

// Suite entry 8: replaces the selection of the text being edited by the
// picture character, whose style names the picture's record. The size,
// height and width come as the entry's word arguments; a null picture is
// the clipboard's. Without a picture the undo step opens and closes and
// the text stays.
int32_t InsertPicture(void* textRecord, void* picture, void* size, void* height, void* width);

// Suite entries 9 and 10: `textRecord` is a text record handle (TextRecord**).
int32_t AddTextComment(void* textRecord, const char* reviewer, const char* comment, const void* data, uint32_t size,
                       int32_t kind, int16_t append);
int32_t SetTextLinkStyle(void* textRecord, void* ink1, void* ink2, void* stroke, const void* pen);
// The comment whose text is `comment` taken out of the records of a text
// object's characters [first, end); runs left without comments lose their
// comment flag. One undoable step; the object is left in edit only when it was.
int32_t RemoveTextComment(ObjectRef object, int32_t first, int32_t end, const char* comment);
// The same comment's reviewer, text and data changed in every record of those
// characters that holds it (each style re-pointed to its new record): one
// undoable step.
int32_t ModifyTextComment(ObjectRef object, int32_t first, int32_t end, const char* comment,
                          const CommentView& replacement);

}  // namespace lm::linkmarks
