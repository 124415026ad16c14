#include "flash_messages.h"

#include <iterator>

namespace lm::flash {
namespace {

const lm::exportkit::MessageRecord kMessages[] = {
    {kMsgImageExportError, "Image Export error"},
    {kMsgUnknownImageMode, "Unknown Image Mode"},
    {kMsgUrlToolErrorTitle, "URL tool Error"},
    {kMsgUrlToolError, "URL tool error"},
    {kMsgBoundsOutOfPage, "Bounds out of page"},
    {kMsgButtonNotExported, "Could not export Tambora Button"},
    {kMsgObjectsLeftOut,
     "%d objects were left out of the movie: a movie holds no more than 60000 shapes and pictures."},
};

}  // namespace

const lm::exportkit::MessageRecord* FlashMessages(size_t* count) {
  *count = std::size(kMessages);
  return kMessages;
}

}  // namespace lm::flash
