// The host's link tables: ties between sites of two objects that a module
// (the connector) records so that the host can tell which objects are linked.
//
//   "QZX LM Link Table Suite" version 1     LinkTableSuite
//
// A document's links live in two tables that are always passed together,
// the primary one first: the primary table holds the links in force; the
// secondary one the links taken off an object (UnlinkObject) that can still
// be given back (RelinkObject) until they are purged.
//
// Stream of WriteLinkTables, in the pipe's byte order: for each table a
// 32-bit count of links, then per link its sites and flag as three 16-bit
// values and a spare 16-bit word, then the two 32-bit objects (16 bytes).
#pragma once

#include <cstdint>

#include "sdk/procs/files_types.h"
#include "sdk/smart_line_records.h"

namespace lm {

inline constexpr char kLinkTableSuiteName[] = "QZX LM Link Table Suite";
inline constexpr int32_t kLinkTableSuiteVersion = 1;

struct LinkTable;

struct LinkTableSuite {
  LinkTable* (*NewPrimaryLinkTable)();
  LinkTable* (*NewSecondaryLinkTable)();
  // Nonzero when the link was added (a link already there is not added twice).
  uint8_t (*AddLink)(const LinkRecord* link, LinkTable* primary, LinkTable* secondary);
  // The object's links move to the secondary table; nonzero when done.
  uint8_t (*UnlinkObject)(int32_t object, LinkTable* primary, LinkTable* secondary);
  // The object's links kept in the secondary table are dropped.
  void (*PurgeObjectLinks)(int32_t object, LinkTable* primary, LinkTable* secondary);
  // The object's links kept in the secondary table are in force again.
  uint8_t (*RelinkObject)(int32_t object, LinkTable* primary, LinkTable* secondary);
  // Nonzero when the object takes part in a link in force.
  uint8_t (*ObjectHasLinks)(int32_t object, LinkTable* primary, LinkTable* secondary);
  // The byte size WriteLinkTables writes; -1 for a missing table.
  int32_t (*LinkTablesStreamSize)(LinkTable* primary, LinkTable* secondary);
  // 0 when written.
  int16_t (*WriteLinkTables)(LinkTable* primary, LinkTable* secondary, OutputPipe* pipe);
  // Replaces both tables' links by the stream's; 0 when read. A count that
  // the stream's remaining bytes cannot hold is refused (-39) before any
  // link is read, and both tables are then left empty.
  int16_t (*ReadLinkTables)(LinkTable* primary, LinkTable* secondary, InputPipe* pipe);
  // Every field of every link turned to the other byte order, in place.
  void (*SwapPrimaryLinkTable)(LinkTable* table);
  void (*SwapSecondaryLinkTable)(LinkTable* table);
  void (*DisposePrimaryLinkTable)(LinkTable* table);
  void (*DisposeSecondaryLinkTable)(LinkTable* table);
  // The links in force, into `out` (up to `capacity`); the count.
  int32_t (*GetLinks)(LinkTable* primary, LinkRecord* out, int32_t capacity);
  // Every link in force reachable from the `objectCount` objects, breadth
  // first: a host memory block (AllocMemBlock; the caller frees it) of
  // `*count` NetworkLinks in ascending level, each link once. A link naming
  // an object that no longer exists is left out and not followed. `mode` is
  // kNetworkMoving or kNetworkReplacing; `second` (may be null) receives the
  // second network of a move, which the stand-in never has (null). Null and
  // `*count` 0 when no link is reached or a block cannot be had.
  NetworkLink* (*CollectLinkNetwork)(const int32_t* objects, int32_t objectCount, int32_t mode, int32_t* count,
                                     LinkTable* primary, LinkTable* secondary, NetworkLink** second);
  // Object `b` takes the place of `a` in every link of both tables; nonzero
  // when a link was changed (then the tables are up to date).
  int16_t (*ReplaceLinkedObject)(LinkTable* primary, LinkTable* secondary, int32_t a, int32_t b);
};

}  // namespace lm
