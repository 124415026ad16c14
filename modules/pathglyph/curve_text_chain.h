// The chains of curve texts that one text flows through: the chain
// attachment, its record's list of members in text order, and the object
// links that tie each member to the one its text flows into.
#pragma once

#include <cstdint>
#include <vector>

#include "curve_text_record.h"
#include "sdk/procs/attachments_types.h"

namespace lm::pathglyph {

// The list of the chain record of a chain attachment; empty when it has
// none or its count runs past its data.
std::vector<ObjectRef> ChainList(AttachmentRef chain);
// Writes the list into the chain record, which grows or shrinks to it.
bool StoreChainList(AttachmentRef chain, const std::vector<ObjectRef>& list);

// The first curve text met following the object links from the object; -1.
ObjectRef NextLinkedCurveText(ObjectRef object);
// Takes the first curve text after `a` out of the links (what was before it
// then links to what followed it); then links `b` right after `a`, unless
// it is -1.
void RelinkCurveText(ObjectRef a, ObjectRef b);

// Brings the chain record's list in line with the chain's members and the
// members' records: entries that are no curve texts bound in this chain go
// (with `remove`), members the list lost leave the attachment, and the last
// entry is a receiver linked after the one before it. A chain that cannot
// be kept so is dissolved. `inLayout`, the member being laid out while this
// runs, is not laid out again by it.
void SyncChainMembers(AttachmentRef chain, bool remove, ObjectRef inLayout = -1);
// The entry loses its chain flags, and the curve text its text flowed into
// goes with its path.
void DropChainEntry(ObjectRef entry);
// Every member but `inLayout` loses its chain flags and is laid out again;
// the chain goes.
void DissolveChain(AttachmentRef chain, ObjectRef inLayout = -1);

enum NextTextBits : int32_t { kNextHasText = 0x1, kNextIsLast = 0x2 };
// The first member after the object whose record has characters (in *next,
// with kNextHasText); kNextIsLast when the member right after the object is
// the chain's last.
int32_t FindNextTextInChain(ObjectRef object, ObjectRef* next);
// Character `index`, counted over the chain's members from *object on: 0,
// with the entry and the member holding it in *object; -1 when the chain
// ends first.
int32_t ChainCharAt(CurveTextChar* entry, int32_t index, ObjectRef* object);
// The place (from 1) of the object in the list; 0 when absent.
int32_t IndexInList(const ObjectRef* list, int32_t count, ObjectRef object);

// A chain attachment of the members with its chain record; -1.
AttachmentRef NewChainAttachment(const ObjectRef* members, int32_t count);
// The chain attachment the object is a member of, or -1.
AttachmentRef ChainOf(ObjectRef object);
// Only the entry before the last links to the last one.
void RenewChainLinks(const std::vector<ObjectRef>& list);
// A new chain of the two, the object's text flowing into the receiver.
bool NewChainOf(ObjectRef object, ObjectRef receiver);
// `member` joins the chain of `position` right behind it and is bound.
bool InsertChainMember(ObjectRef position, ObjectRef member);
// `member` leaves its chain and is no longer bound; a chain left with one
// member goes.
bool RemoveChainMember(ObjectRef member);
// The chain is cut before `second`: `receiver` closes the first part, and
// `second` with what followed it makes a chain of its own (or stands alone).
bool SplitChainBefore(ObjectRef second, ObjectRef receiver);
// The chain that `second` starts (or `second` alone) goes on behind
// `first`, whose closing receiver leaves and is hidden; that receiver, or -1
// when refused.
ObjectRef JoinChainBehind(ObjectRef first, ObjectRef second);

}  // namespace lm::pathglyph
