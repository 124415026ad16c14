// The host instance: builds the tables and lets every theme fill its part.
// This is the one place that knows every theme; the themes know only the
// ones they use.
#include "host/host.h"
#include "host/host_mode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "filterkit/kit.h"
#include "host/actions.h"
#include "host/alerts.h"
#include "host/broker.h"
#include "host/document_units.h"
#include "host/documents.h"
#include "host/drawing.h"
#include "host/files.h"
#include "host/filters.h"
#include "host/fonts.h"
#include "host/images.h"
#include "host/keyed_blocks.h"
#include "host/maths.h"
#include "host/memory.h"
#include "host/messages.h"
#include "host/not_offered.h"
#include "host/painting.h"
#include "host/paths.h"
#include "host/platform_hooks.h"
#include "host/strings.h"
#include "host/text.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/undo.h"
#include "host/view_playback.h"

namespace lm::host {
namespace {

bool DoubleByteTextForNewHosts = false;
int16_t HostModeForNewHosts = 0;

}  // namespace

void SetDoubleByteTextForNewHosts(bool on) { DoubleByteTextForNewHosts = on; }
void SetHostModeForNewHosts(int16_t mode) { HostModeForNewHosts = mode; }

Host::Host(HostOptions options)
    : options_(std::move(options)),
      procs_(std::make_unique<HostProcs>()),
      globals_(std::make_unique<HostGlobals>()),
      services_(std::make_unique<HostServices>()) {
  FillNotOffered(*procs_);
  InstallMathsProcs(*procs_);
  InstallByteOrderProcs(*procs_);
  InstallPathProcs(*procs_);
  BecomeCurrentHost(this);
  globals_->hostVersionOk = 1;
  globals_->decimalSeparator = '.';
  globals_->screenResolution = 72;
  globals_->doubleByteText = DoubleByteTextForNewHosts ? 1 : 0;
  globals_->hostModeValue = HostModeForNewHosts;
  globals_->unitRecords = HostUnitRecords();
  globals_->hostServices = services_.get();
  globals_->defaultColor = ColorRecord{0, {}, 65535, {0, 0, 0, 0}, FourCC("rgb ")};
  globals_->paperColor = ColorRecord{0, {}, 65535, {65535, 65535, 65535, 0}, FourCC("rgb ")};

  strings_ = std::make_unique<Strings>(*this);
  alerts_ = std::make_unique<Alerts>(*this);
  InstallPlatformHooks(*this);
  filterkit::RegisterKit();  // its libraries load from the kit folder's files
  memory_ = std::make_unique<Memory>(*this);
  keyedBlocks_ = std::make_unique<KeyedBlocks>(*this);
  broker_ = std::make_unique<Broker>(*this);
  undo_ = std::make_unique<Undo>(*this);
  actions_ = std::make_unique<Actions>(*this);
  files_ = std::make_unique<Files>(*this);
  documents_ = std::make_unique<Documents>(*this);
  images_ = std::make_unique<Images>(*this);
  fonts_ = std::make_unique<Fonts>(*this);
  ui_ = std::make_unique<Ui>(*this);
  text_ = std::make_unique<Text>(*this);
  drawing_ = std::make_unique<Drawing>(*this);
  filters_ = std::make_unique<Filters>(*this);
  painting_ = std::make_unique<Painting>(*this);
  InstallPlaybackProcs(*procs_);
  messages_ = std::make_unique<Messages>(*this);
  text_->InstallMessageHandlers(*messages_);
  ui_->InstallMessageHandlers(*messages_);
  tools_ = std::make_unique<Tools>(*this);
  RegisterCombineTool(*tools_);
  RegisterPatternTool(*tools_);
  RegisterHeaderTool(*tools_);
  RegisterImportCheckTool(*tools_);
  ui_->SetDefaultToolProc(ArrowToolProc());
  // What a tool that quits had tied to objects, and the suites it published,
  // go with it.
  tools_->SetQuitHook([this](uint32_t code) {
    documents_->ReleaseOwner(code);
    broker_->OwnerUnloading(code);
  });
  tools_->SetStartHook([this] {
    keyedBlocks_->ReadPreferenceStreams();
    ui_->ListHostCommands();
  });
  tools_->SetQuittingHook([this](int16_t toolId) { keyedBlocks_->AskPreferenceStreams(toolId); });
  // A document the PDF import made is drawn on the device grid as the PDF's
  // own readers draw it.
  files_->SetPdfDocumentHook([this] {
    if (Document* made = documents_->current()) made->deviceFitting = true;
  });
  // A closing document's paint objects take their images with them; a paint
  // session on one of them ends first, so its selection goes too.
  documents_->SetClosingHook([this](const std::vector<ObjectRef>& objects) {
    if (std::ranges::find(objects, painting_->currentObject()) != objects.end()) painting_->Leave();
    images_->ForgetObjects(objects);
  });
}

Host::~Host() {
  // Modules go first: they free what they hold on TM_QUIT, and may still
  // call host operations that reach the tool table while they do. The
  // palettes they leave open are kept for the next start first.
  ui_->SavePalettes();
  tools_->QuitAll();
  tools_.reset();
  painting_.reset();
  filters_.reset();
  messages_.reset();
  drawing_.reset();
  text_.reset();
  ui_.reset();
  fonts_.reset();
  images_.reset();
  documents_.reset();
  files_.reset();
  actions_.reset();
  undo_.reset();
  broker_.reset();
  keyedBlocks_.reset();
  memory_.reset();
  RemovePlatformHooks();
  alerts_.reset();
  strings_.reset();
  BecomeCurrentHost(nullptr);
}

}  // namespace lm::host
