// The PDF object tree: every value the writer puts in a file is built here
// first. Containers own their elements; references never own their targets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf/pdf_output.h"

namespace lm::docpress {

struct PdfFontRecord;
struct PdfImageData;
struct PdfImageKey;
class PdfStream;

enum class PdfKind : uint32_t {
  kNull = 0,
  kNumber = 1,
  kString = 2,
  kBoolean = 3,
  kArray = 4,
  kName = 5,
  kDictionary = 6,
  kStream = 7,
  kReference = 8,
  kOperation = 9,
  kMissing = 10,
};

// Called with event 4097 and step 100 after every 100 object bodies written.
void SetPdfProgressHook(std::function<void(uint32_t event, uint32_t steps)> hook);
void PdfProgressTick();
// Objects alive now (constructed and not yet destroyed).
int64_t PdfLiveObjectCount();

class PdfObject {
 public:
  PdfObject();
  virtual ~PdfObject();
  PdfObject(const PdfObject&) = delete;
  PdfObject& operator=(const PdfObject&) = delete;

  virtual PdfKind GetType() const = 0;
  virtual bool WriteBody(PdfOutput& out) = 0;
  virtual bool WriteAfter(PdfOutput&) { return true; }

  // Enters the object in `out`'s table under `number`; `owned` lets the table
  // delete it at the end when nothing else did.
  bool SetIndirect(uint32_t number, PdfOutput& out, bool owned);
  // Takes the next number of the peer's document; 0 when the peer has none.
  bool MakeIndirect(PdfObject* peer, bool owned = true);
  // Frames an indirect object with "n 0 obj" ... "endobj"; a direct one is its body.
  bool Write(PdfOutput& out);

  uint32_t number() const { return number_; }
  uint16_t generation() const { return generation_; }
  PdfOutput* owner() const { return owner_; }
  bool indirect() const { return owner_ != nullptr && number_ != 0; }

 private:
  uint32_t number_ = 0;
  uint16_t generation_ = 0;
  PdfOutput* owner_ = nullptr;
};

class PdfNull : public PdfObject {
 public:
  PdfKind GetType() const override { return PdfKind::kNull; }
  bool WriteBody(PdfOutput& out) override;
};

class PdfBoolean : public PdfObject {
 public:
  explicit PdfBoolean(bool value) : value_(value) {}
  PdfKind GetType() const override { return PdfKind::kBoolean; }
  bool WriteBody(PdfOutput& out) override;
  bool value() const { return value_; }
  void set(bool value) { value_ = value; }

 private:
  bool value_;
};

class PdfNumber : public PdfObject {
 public:
  static std::unique_ptr<PdfNumber> Integer(int32_t value);
  static std::unique_ptr<PdfNumber> Real(float value);
  PdfKind GetType() const override { return PdfKind::kNumber; }
  bool WriteBody(PdfOutput& out) override;
  bool isInteger() const { return isInteger_; }
  // A real is truncated towards zero.
  int32_t AsInteger() const { return isInteger_ ? integer_ : static_cast<int32_t>(real_); }
  float AsReal() const { return isInteger_ ? static_cast<float>(integer_) : real_; }
  void SetInteger(int32_t value) { isInteger_ = true, integer_ = value; }
  void SetReal(float value) { isInteger_ = false, real_ = value; }

 private:
  bool isInteger_ = true;
  int32_t integer_ = 0;
  float real_ = 0;
};

class PdfName : public PdfObject {
 public:
  explicit PdfName(uint32_t id = 0) : id_(id) {}
  PdfKind GetType() const override { return PdfKind::kName; }
  bool WriteBody(PdfOutput& out) override;
  uint32_t id() const { return id_; }
  void SetId(uint32_t id) { id_ = id; }
  const char* GetText() const;
  bool Equals(const char* text) const;

 private:
  uint32_t id_;
};

// 8-bit text or UTF-16 text (held in native order, written big-endian).
class PdfString : public PdfObject {
 public:
  PdfString() = default;
  explicit PdfString(const char* text) { SetText(text); }
  explicit PdfString(const std::u16string& text) { SetWideText(text); }
  PdfKind GetType() const override { return PdfKind::kString; }
  bool WriteBody(PdfOutput& out) override;
  void SetText(const char* text);
  // Any bytes, NUL included.
  void SetBytes(std::string bytes) {
    text_ = std::move(bytes);
    wideText_.clear();
    wide_ = false;
  }
  void AppendText(const char* text);
  // Any bytes, NUL included.
  void AppendBytes(std::string_view bytes);
  void SetWideText(const std::u16string& text);
  bool wide() const { return wide_; }
  const std::string& text() const { return text_; }
  const std::u16string& wideText() const { return wideText_; }
  size_t ByteLength() const { return wide_ ? wideText_.size() * 2 : text_.size(); }

 private:
  bool WriteNarrow(PdfOutput& out);
  bool WriteWide(PdfOutput& out);

  std::string text_;
  std::u16string wideText_;
  bool wide_ = false;
};

class PdfReference : public PdfObject {
 public:
  // A reference to an indirect object (it must have its number already).
  explicit PdfReference(const PdfObject* target);
  // A reference by number alone.
  PdfReference(uint32_t number, uint16_t generation) : targetNumber_(number), targetGeneration_(generation) {}
  PdfKind GetType() const override { return PdfKind::kReference; }
  bool WriteBody(PdfOutput& out) override;
  uint32_t targetNumber() const { return targetNumber_; }
  // The target: the one given, else the object the table holds for the number.
  PdfObject* Resolve(PdfOutput* out) const;

 private:
  PdfObject* target_ = nullptr;
  uint32_t targetNumber_ = 0;
  uint16_t targetGeneration_ = 0;
};

class PdfArray : public PdfObject {
 public:
  ~PdfArray() override { Clear(); }
  PdfKind GetType() const override { return PdfKind::kArray; }
  bool WriteBody(PdfOutput& out) override;
  // Takes ownership; inserts at the front unless `atEnd`.
  bool Add(std::unique_ptr<PdfObject> item, bool atEnd = true);
  PdfName* AddName(uint32_t id, bool atEnd = true);
  PdfString* AddString(const char* text, bool atEnd = true);
  PdfNumber* AddInteger(int32_t value, bool atEnd = true);
  PdfNumber* AddReal(float value, bool atEnd = true);
  bool AddRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  size_t size() const { return items_.size(); }
  PdfObject* At(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
  void Clear();

 private:
  std::vector<std::unique_ptr<PdfObject>> items_;
};

// How GetTyped treats references: kThroughReference only accepts a reference
// to the kind, kDirectOrReference accepts either, kDirectOnly refuses
// anything but a direct value (0x1000F).
enum class PdfLookup { kThroughReference = 0, kDirectOrReference = 1, kDirectOnly = 2 };

class PdfDictionary : public PdfObject {
 public:
  ~PdfDictionary() override { Clear(); }
  PdfKind GetType() const override { return PdfKind::kDictionary; }
  bool WriteBody(PdfOutput& out) override;

  // Adds at the end without looking for the key; takes ownership.
  bool Append(uint32_t key, std::unique_ptr<PdfObject> value);
  // Replaces (destroying the old value) or appends.
  bool Set(uint32_t key, std::unique_ptr<PdfObject> value);
  PdfObject* Find(uint32_t key, size_t* index = nullptr) const;
  uint32_t KeyAt(size_t index) const { return index < pairs_.size() ? pairs_[index].first : 0; }
  size_t size() const { return pairs_.size(); }
  // Kind of the value; kMissing (no error) when the key is absent.
  PdfKind TypeOf(uint32_t key, bool resolve) const;
  PdfObject* GetTyped(uint32_t key, PdfKind kind, PdfLookup mode) const;
  int32_t GetLong(uint32_t key, PdfLookup mode = PdfLookup::kDirectOrReference) const;
  uint32_t GetNameId(uint32_t key, PdfLookup mode = PdfLookup::kDirectOrReference) const;
  PdfDictionary* GetDictionary(uint32_t key, PdfLookup mode = PdfLookup::kDirectOrReference) const;
  PdfArray* GetArray(uint32_t key, PdfLookup mode = PdfLookup::kDirectOrReference) const;

  // Typed setters: an existing value must have the kind (else error 2 with the
  // setter's name, and nothing changes); a reference to the kind sets its target.
  bool SetLong(uint32_t key, int32_t value);
  bool SetReal(uint32_t key, float value);
  bool SetNameId(uint32_t key, uint32_t id);
  bool SetBoolean(uint32_t key, bool value);
  bool SetString(uint32_t key, const char* text);
  bool SetString(uint32_t key, const std::u16string& text);
  bool SetReference(uint32_t key, const PdfObject* target) { return Set(key, std::make_unique<PdfReference>(target)); }
  // Hands every pair to the end of `target`; this dictionary is left empty.
  void MovePairsTo(PdfDictionary& target) {
    for (auto& pair : pairs_) target.pairs_.push_back(std::move(pair));
    pairs_.clear();
  }
  // Destroys the value of `key`; false when there was none.
  bool Remove(uint32_t key);
  void Clear();

 protected:
  bool WritePairs(PdfOutput& out, bool inline_);

 private:
  PdfObject* ExistingForSet(uint32_t key, PdfKind kind, const char* setter, bool* failed) const;

  std::vector<std::pair<uint32_t, std::unique_ptr<PdfObject>>> pairs_;
};

// A page's or the page tree root's resource set.
class PdfResource : public PdfDictionary {
 public:
  // Adds a name to /ProcSet once.
  bool SetProcSetId(uint32_t id);
  bool HasProcSet(uint32_t id) const;
  void SetOwner(PdfObject* owner) { owner_ = owner; }
  PdfObject* owner() const { return owner_; }

  // Writes the font dictionary of `font` (with its widths, encoding,
  // descriptor and font file) and enters it in /Font under *name (a new name
  // when 0). The resource set must belong to a document. `fontFile` receives
  // the font file stream; `ascii` adds ASCII85Decode to it. Null on failure.
  PdfDictionary* CreateFont(PdfFontRecord& font, uint32_t* name, PdfStream** fontFile, bool ascii);
  // The font file stream of `font`: written at once when the program is in
  // the record, else left for the embedding at the end. Null on failure.
  PdfObject* CreateFontFile(PdfFontRecord& font, PdfStream** fontFile, bool ascii);

  // Lists font object `number` under `name` in /Font once: a font used
  // twice keeps its one entry.
  bool AddFont(uint32_t name, uint32_t number);
  // Sets /XObject[*name] = `reference`, a new numbered name when *name is 0.
  bool AddXObject(std::unique_ptr<PdfReference> reference, uint32_t* name);
  // The image of `key` in /XObject. When it has no object yet its XObject is
  // made from what `samples` fills, written at once to the set's document
  // and forgotten, and `key` takes its name, number and mode; later calls
  // only refer to it. Adds ImageB (bitmap, grey) or ImageC to /ProcSet.
  // Null on failure.
  PdfReference* AddImage(PdfImageKey& key, const std::function<bool(PdfImageData*)>& samples, bool ascii);
  // The /XObject dictionary, made when missing; null when it cannot be.
  PdfDictionary* XObjects();

 private:
  PdfObject* owner_ = nullptr;
  std::vector<uint32_t> fontNumbers_;
};

// Hands `object` to `array` (or `dictionary` under `key`) and answers it, now
// owned there; null when the container refused it (and it is gone).
template <typename T>
T* AddOwned(PdfArray& array, std::unique_ptr<T> object, bool atEnd = true) {
  T* raw = object.get();
  return array.Add(std::move(object), atEnd) ? raw : nullptr;
}
template <typename T>
T* SetOwned(PdfDictionary& dictionary, uint32_t key, std::unique_ptr<T> object) {
  T* raw = object.get();
  return dictionary.Set(key, std::move(object)) ? raw : nullptr;
}

}  // namespace lm::docpress
