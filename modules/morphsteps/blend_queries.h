// Questions about the selection and about blend groups.
#pragma once

#include <cstdint>
#include <vector>

#include "blend_records.h"
#include "sdk/procs/attachments_types.h"

namespace lm::morphsteps {

// A group (kind 99) that carries the blend's own mark.
uint8_t IsBlendGroup(ObjectRef object);
uint8_t HasBlendGroupTag(ObjectRef object);
// 1 when the object is a member of a blend group.
uint8_t IsBlendMember(ObjectRef object);
// The object's 'BLND' attachments, oldest first.
std::vector<AttachmentRef> BlendAttachmentsOf(ObjectRef object);
// The group's own mark; -1 when it has none.
AttachmentRef GroupMarkOf(ObjectRef group);
// Describes the live blend whose first key is `object`: its pairs followed
// key to key from there (each pair's record and attachment into the entry
// block, which grows by four entries as needed), the objects of the chain,
// its last key and the range of the path the pairs cover. A pair whose keys
// are not members of its attachment is left out, and a chain that comes
// back to a pair it passed ends there.
void ReadBlendGroupInfo(ObjectRef object, BlendGroupInfo& info);
// The selection state of the tool data: 0 nothing to blend, 1 blendable
// objects or one blend group, 2 a group among them, 3 an object inside a
// group or another owner's plug-in object. With limit set, at most 25
// objects are looked at.
int32_t ClassifySelection(uint8_t limit);

}  // namespace lm::morphsteps
