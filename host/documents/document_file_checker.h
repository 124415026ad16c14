// The checks of a document file's JSON into the plans the document is
// built from (document_file_plans.h): every member of the file is checked
// (document_file_checker.cpp), so that its first problem is found before
// anything exists. Used by document_file_load.cpp, which reads the file
// whole or as a stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document_file_parse.h"
#include "document_file_plans.h"
#include "host/document_units.h"

namespace lm::host {
class Host;
}

namespace lm::host::docfile {

class Checker {
 public:
  explicit Checker(Host& host) : host_(host) {}
  ~Checker();
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;

  DocumentPlan Check(const json& root);

  // The items of a file read as a stream, each with the items of its own
  // array (a page's layers, a layer's objects, a group's members) read
  // into it already; `held` is the page's list of the layer ids it holds.
  void CheckPage(const json& value, const JsonPath& path, PagePlan& page, std::set<int>& held);
  void CheckLayer(const json& value, const JsonPath& path, std::set<int>& held, LayerPlan& layer);
  void CheckObject(const json& value, const JsonPath& path, ObjectPlan& object);
  // An object of ordinary members only (document_file_plain.cpp), checked
  // as CheckObject checks them: false, with nothing changed but `object`,
  // when one of them has a problem, which CheckObject then names.
  bool CheckPlainObject(const PlainObject& plain, const JsonPath& path, ObjectPlan& object);

  // The document's members up to its pages, which need the file's version
  // and its tables of inks and strokes.
  void CheckHead(const json& root, DocumentPlan& plan);

  // The members after the pages, which name them.
  void CheckTail(const json& root, DocumentPlan& plan);

  // A picture's body (FlattenObjectText): one object with the inks and
  // strokes it uses, checked as a file's objects are.
  ObjectPlan CheckFlattened(const json& root, DocumentPlan& paint);

 private:
  void PaintTables(const json& root, DocumentPlan& plan);
  static bool BigEndian(const json& value, const JsonPath& path);

  // Attachments come last: their members name the objects' ids and each
  // other's. An attachment may not hold itself, also not through others.
  void AttachmentList(const json& value, DocumentPlan& plan);

  // Whether attachment `from` holds attachment `target`, directly or through
  // the attachments it holds.
  static bool HoldsThroughOthers(const DocumentPlan& plan, const std::map<int, size_t>& byId, size_t from,
                                 size_t target);

  DocumentUnitRecord UnitRecordValue(const json& value, const JsonPath& path);
  void Settings(const json& value, const JsonPath& path, DocumentPlan& plan);
  InkPlan InkValue(const json& value, const JsonPath& path);

  // A page into `page`, whose layers (and `held`, the layer ids they hold)
  // may have been read already.
  void PageValue(const json& value, const JsonPath& path, PagePlan& page, std::set<int>& held);

  // A layer into `layer`, whose objects may have been read already.
  void LayerValue(const json& value, const JsonPath& path, std::set<int>& held, LayerPlan& layer);
  LayerPlan InstanceValue(const json& value, const JsonPath& path, std::set<int>& held);
  std::string HashOfClearPassword(std::string text, const JsonPath& path);
  uint32_t Flags(const json& value, const JsonPath& path);
  int TableIndex(const json& value, const JsonPath& path, size_t count, const char* what);

  // An object and its members, which nest as deeply as the file's groups:
  // the frame that recurses holds little, the checks are in frames that
  // end before it goes down (ObjectHead, ObjectMiddle, ObjectTail). Each
  // plan is made in its place, not moved there.
  void ObjectValue(const json& value, const JsonPath& path, ObjectPlan& plan);
  [[gnu::noinline]] void ObjectHead(const json& value, const JsonPath& path, ObjectPlan& plan);

  // The checks up to the members; the members' array when it has them.
  [[gnu::noinline]] const json* ObjectMiddle(const json& value, const JsonPath& path, ObjectPlan& plan);
  [[gnu::noinline]] void ObjectTail(const json& value, const JsonPath& path, ObjectPlan& plan);
  void Fields(const json& value, const JsonPath& path, ObjectPlan& plan);
  void Tagged(const json& value, const JsonPath& path, ObjectPlan& plan);

  Host& host_;
  bool bigEndian_ = false;
  int64_t version_ = 0;
  size_t inkCount_ = 0, strokeCount_ = 0;
  std::set<int> ids_;        // of objects and attachments
  std::set<int> objectIds_;  // of objects, which links name
  std::vector<std::pair<int, std::string>> links_;
  std::set<int> layerIds_;
  // Old files' clear passwords met so far, with their hashes; wiped at the end.
  std::vector<std::pair<std::string, std::string>> clearPasswords_;
};

}  // namespace lm::host::docfile
