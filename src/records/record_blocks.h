#pragma once
// The player file read a block of records at a time, each block into the same room, which is
// kept for the whole pass: a million records take as few reads as their size allows and no
// fresh, zero-filled string for each.

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/file_system.h"
#include "records/player_file.h"

namespace bravano {

// Hands the file's first `count` records to visit(records, first), at most `blockRecords` at a
// time, `first` being the record number of the block's first record; the pass ends early when
// visit returns false.
template <typename Visit>
void forEachRecordBlock(RecordFile& file, long count, long blockRecords, Visit visit) {
  blockRecords = std::min(blockRecords, count);
  const auto block = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(blockRecords) *
                                                            kPlayerRecordLength);
  for (long first = 1; first <= count; first += blockRecords) {
    const long inBlock = std::min(blockRecords, count - first + 1);
    file.readRecords(first, inBlock, block.get());
    if (!visit(std::string_view(block.get(), static_cast<size_t>(inBlock) * kPlayerRecordLength),
               first)) {
      return;
    }
  }
}

}  // namespace bravano
