// The words that name memory blocks in records with 32-bit fields; the
// memory theme keeps them with the blocks, so a freed block's word lapses.
#include "host/broker.h"
#include "host/files.h"
#include "host/host.h"
#include "host/memory_families.h"
#include "sdk/services/record_block_suite.h"
#include "sdk/suite_broker.h"

namespace lm::host {
namespace {

HostHandle32 WordOfBlock(MemBlock block) { return CurrentMemory().blocks().WordOf(block); }
MemBlock BlockOfWord(HostHandle32 word) { return CurrentMemory().blocks().BlockOfWord(word); }

RecordBlockSuite gRecordBlocks{&WordOfBlock, &BlockOfWord};

}  // namespace

void PublishRecordBlockSuite(Host& host) {
  host.broker().PublishHostSuite(kRecordBlockSuiteName, kRecordBlockSuiteVersion, &gRecordBlocks,
                                 sizeof gRecordBlocks / sizeof(SuiteProc));
}

}  // namespace lm::host
