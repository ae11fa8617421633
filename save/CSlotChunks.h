#pragma once
// The chunks of one slot file, each behind a serializer that either saves into the file being
// built or loads from the file that was read.
#include <cstdint>
#include <vector>

#include "platform/CChunkSerializer.h"
#include "save/CSaveData.h"

class CSlotChunks {
 public:
  // Over the chunks of a file being saved, or of a file that was read and split.
  static CSlotChunks ForSaving(std::uint8_t* const chunks[CSaveData::kChunkCount]);
  static CSlotChunks ForLoading(const std::uint8_t* const chunks[CSaveData::kChunkCount]);

  [[nodiscard]] bool IsLoading() const { return m_chunks[0].IsLoading(); }
  CChunkSerializer& operator[](CSaveData::Chunk chunk) { return m_chunks[chunk]; }
  const CChunkSerializer& operator[](CSaveData::Chunk chunk) const { return m_chunks[chunk]; }

 private:
  CSlotChunks() = default;
  std::vector<CChunkSerializer> m_chunks;
};
