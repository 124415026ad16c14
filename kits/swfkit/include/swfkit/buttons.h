// Button characters: DefineButton2 with its state records and condition
// actions, the plain DefineButton, and the colour-transform and sound tags
// that add to a button already defined.
#pragma once

#include <cstdint>
#include <memory>

#include "swfkit/actions.h"
#include "swfkit/basic_records.h"
#include "swfkit/cxform.h"
#include "swfkit/sounds.h"
#include "swfkit/tag.h"

namespace lm::swf {

// The placement both record forms share: the states whose flags are nonzero
// show the character at the depth through the matrix.
class SwfButtonRecordBase : public SwfObject {
 public:
  virtual void Write(SwfBitWriter& writer) = 0;

 protected:
  SwfButtonRecordBase(uint8_t hitTest, uint8_t down, uint8_t over, uint8_t up, uint16_t characterId, uint16_t depth,
                      SwfMatrix* matrix);
  void WritePlacement(SwfBitWriter& writer);

 private:
  uint8_t hitTest_, down_, over_, up_;
  uint16_t depth_;
  std::unique_ptr<SwfMatrix> matrix_;
  uint16_t characterId_;
};

// The DefineButton2 form, with a colour transform.
class SwfButtonRecord : public SwfButtonRecordBase {
 public:
  SwfButtonRecord(uint8_t hitTest, uint8_t down, uint8_t over, uint8_t up, uint16_t characterId, uint16_t depth,
                  SwfMatrix* matrix, SwfCxformBase* cxform)
      : SwfButtonRecordBase(hitTest, down, over, up, characterId, depth, matrix), cxform_(cxform) {}
  void Write(SwfBitWriter& writer) override;

 private:
  std::unique_ptr<SwfCxformBase> cxform_;
};

// The DefineButton form: no colour transform.
class SwfPlainButtonRecord : public SwfButtonRecordBase {
 public:
  SwfPlainButtonRecord(uint8_t hitTest, uint8_t down, uint8_t over, uint8_t up, uint16_t characterId, uint16_t depth,
                       SwfMatrix* matrix)
      : SwfButtonRecordBase(hitTest, down, over, up, characterId, depth, matrix) {}
  void Write(SwfBitWriter& writer) override { WritePlacement(writer); }
};

class SwfDefineButton2 : public SwfDefinitionTag {
 public:
  // menuFlags 1 tracks as a menu item, 0 as a push button.
  explicit SwfDefineButton2(uint8_t menuFlags) : id_(NextCharacterId()), menuFlags_(menuFlags) {}
  ~SwfDefineButton2() override;
  void AddButtonRecord(SwfButtonRecord* record) { records_.Add(record); }
  void AddCondAction(SwfButtonCondAction* action) { actions_.Add(action); }
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }

 private:
  uint16_t id_;
  uint8_t menuFlags_;
  SwfList<SwfButtonCondAction> actions_;
  SwfList<SwfButtonRecord> records_;
};

class SwfDefineButton : public SwfDefinitionTag {
 public:
  SwfDefineButton() : id_(NextCharacterId()) {}
  ~SwfDefineButton() override;
  void AddButtonRecord(SwfPlainButtonRecord* record) { records_.Add(record); }
  void AddAction(SwfRecord* action) { actions_.Add(action); }
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }

 private:
  uint16_t id_;
  SwfList<SwfRecord> actions_;
  SwfList<SwfPlainButtonRecord> records_;
};

// The colour transform (without alpha) of a DefineButton's characters.
class SwfDefineButtonCxform : public SwfDefinitionTag {
 public:
  SwfDefineButtonCxform(uint16_t buttonId, SwfCxformBase* cxform) : buttonId_(buttonId), cxform_(cxform) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint16_t buttonId_;
  std::unique_ptr<SwfCxformBase> cxform_;
};

// Sounds for the transitions over-up to idle, idle to over-up, over-up to
// over-down and over-down to over-up. A sound id of 0 plays nothing and
// writes no sound information.
class SwfDefineButtonSound : public SwfDefinitionTag {
 public:
  static constexpr int kTransitions = 4;
  SwfDefineButtonSound(uint16_t buttonId, uint16_t sound0, SwfSoundInfo* info0, uint16_t sound1, SwfSoundInfo* info1,
                       uint16_t sound2, SwfSoundInfo* info2, uint16_t sound3, SwfSoundInfo* info3);
  void Write(SwfBitWriter& writer) override;

 private:
  uint16_t buttonId_;
  uint16_t soundIds_[kTransitions];
  std::unique_ptr<SwfSoundInfo> infos_[kTransitions];
};

}  // namespace lm::swf
