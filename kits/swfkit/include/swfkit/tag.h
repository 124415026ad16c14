// Bases of records and tags, and the character ids of the movie being built.
#pragma once

#include <cstdint>

#include "swfkit/bit_writer.h"

namespace lm::swf {

// A record that writes itself at the writer's position (actions, colour transforms).
class SwfRecord : public SwfObject {
 public:
  virtual void Write(SwfBitWriter& writer) = 0;
};

// A tag writes itself whole, header included.
class SwfTag : public SwfObject {
 public:
  virtual void Write(SwfBitWriter& writer) = 0;
  // 1 for ShowFrame: movies and sprites count frames with it.
  virtual int32_t IsShowFrame() { return 0; }
  // The display depth of a PlaceObject2, 0 for every other tag.
  virtual uint16_t GetDepth() { return 0; }
};

class SwfControlTag : public SwfTag {
 public:
  void Write(SwfBitWriter&) override {}
};

class SwfDefinitionTag : public SwfTag {
 public:
  void Write(SwfBitWriter&) override {}
  virtual uint16_t GetCharacterId() {
    SwfDiagnostic(false);
    return 0;
  }
};

// One counter for the library: one movie is built at a time. The first
// character of a movie gets id 1.
uint16_t NextCharacterId();
uint16_t GetCharacterIdCounter();
void SetCharacterIdCounter(uint16_t value);

// Frames a body built in a local writer with the tag's code.
inline void WriteTagBody(SwfBitWriter& out, uint32_t code, SwfBitWriter& body) {
  out.WriteTag(code, body.TotalLength(), &body);
}

}  // namespace lm::swf
