// The filter base: one template answers the host's selectors for every
// filter of the module, from the filter's description.
//
// Adding a filter
// ---------------
// One file, say emboss.cpp, declares the filter's description (a struct of
// static members, in an anonymous namespace) and lists it:
//
//      struct Emboss {
//        static constexpr int32_t kPiplId = 16420;       // its row in pipl_table.cpp
//        static constexpr int32_t kAboutString = 18030;  // the About box's title
//        using Settings = EmbossSettings;                 // its settings block
//        static constexpr int32_t kVersion = 0x100;       // the block's stored version
//        static void Defaults(Settings& s) { s.depth = 3; }
//        static constexpr PassShape kPass{1, PlaneRule::kAllPlanes, &EmbossBand};
//        static int16_t Start(FilterRecord& record);      // descriptor, dialog, progress
//      };
//      const bool kEmbossListed = ListFilter<Emboss>();
//
//    Listing it is what hands its entry to the host (filter_entries.cpp).
//
// The members a filter's description may have. Required: kPiplId, kAboutString, Start.
//   Settings, kVersion, Defaults   A settings block (with a `showDialog` byte).
//                                  kSettingsId stores it under another id
//                                  than the PiPL id.
//                                  The base makes the block, loads the stored
//                                  settings or takes Defaults, and asks for the
//                                  dialog (Parameters); Prepare does the same
//                                  for a run without the dialog.
//   Stored(Settings&) -> bool      Checks stored settings (and builds what
//                                  follows from them); false: they are damaged,
//                                  deleted, and Defaults serve.
//   Parameters(FilterRecord&)      A settings block of the filter's own making,
//                                  instead of the three above.
//   kPass (PassShape)              The band routine and plane rule of the
//                                  passes: the base answers PassStart (plane 0)
//                                  and PassContinue, counting the progress of
//                                  Settings::progress or of a static `progress`.
//   PassStart, PassContinue        Passes of the filter's own.
//   Continue                       A classic filter's one step per Continue.
//   Finish() or Finish(record)     Frees what the run kept.
//   SetParameterBlock              Selector 28 (see ParameterBlockOf).
//   BuildActionDescriptor          Selector 29.
//   kAnswersQuery = true           Selector 30: a filter without settings says
//                                  it has none.
// Every selector the description does not take is left unanswered, as the host
// expects; so a misspelt member is a selector left unanswered, which the
// filter's tests, driving each selector it answers, are there to catch.
#pragma once

#include <cstdint>
#include <memory>

#include "filter_protocol.h"
#include "filter_settings.h"

namespace lm::pixelfx {

// Lists a filter's entry under its PiPL id (filter_entries.cpp); true.
bool ListFilterEntry(int32_t piplId, FilterEntry entry);

template <typename Spec>
concept HasSettings = requires {
  typename Spec::Settings;
};

// The id the settings are stored under: the PiPL id unless the filter
// names another (kSettingsId).
template <typename Spec>
constexpr int32_t SettingsIdOf() {
  if constexpr (requires { Spec::kSettingsId; }) {
    return Spec::kSettingsId;
  } else {
    return Spec::kPiplId;
  }
}

template <typename Spec>
requires HasSettings<Spec>
typename Spec::Settings& SettingsOf(FilterRecord& record) {
  return *static_cast<typename Spec::Settings*>(record.parameters);
}

// The settings block's life: made, loaded or defaulted, the dialog asked for.
template <typename Spec>
int16_t MakeFilterSettings(FilterRecord& record) {
  using Settings = typename Spec::Settings;
  bool made = false;
  if (const int16_t status = EnsureSettingsBlock(record, sizeof(Settings), &made); status != 0) return status;
  Settings& s = SettingsOf<Spec>(record);
  if (!LoadFilterSettings(SettingsIdOf<Spec>(), Spec::kVersion, &s, sizeof s)) {
    Spec::Defaults(s);
  } else if constexpr (requires { Spec::Stored(s); }) {
    if (!Spec::Stored(s)) {
      DeleteFilterSettings(SettingsIdOf<Spec>(), sizeof s);
      Spec::Defaults(s);
    }
  }
  s.showDialog = 1;
  return 0;
}

template <typename Spec>
void FilterEntryOf(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

// Starts the filter's run (and so its preview) again, the progress cleared.
template <typename Spec>
int16_t RerunFilter(FilterRecord& record) {
  const int16_t status = record.hostProc->RunFilter(&FilterEntryOf<Spec>);
  SettingsOf<Spec>(record).progress = {};
  return status;
}

// Start of an adjustment with a live preview: the run begins, so that the
// dialog's preview has passes to draw; the dialog runs when the settings ask
// for it, and unless it ends with OK the settings are put back as they were,
// else kept in the preference block; the progress counts what is left.
template <typename Spec>
int16_t StartWithPreviewDialog(FilterRecord& record, int16_t (*runDialog)(FilterRecord&)) {
  auto& s = SettingsOf<Spec>(record);
  if (const int16_t status = RerunFilter<Spec>(record); status != 0) return status;
  const int32_t total = Area(record.filterRect) * record.planes;
  if (!s.showDialog) {
    s.progress.total = total;
    return 0;
  }
  s.showDialog = 0;
  const auto before = std::make_unique<typename Spec::Settings>(s);
  if (const int16_t code = runDialog(record); code != 0) {
    SettingsOf<Spec>(record) = *before;
    return code;
  }
  // Settings without a stored version live only in the host's block.
  if constexpr (requires { Spec::kVersion; }) SaveFilterSettings(SettingsIdOf<Spec>(), Spec::kVersion, &s, sizeof s);
  s.progress = {0, total - s.progress.done};
  return 0;
}

template <typename Spec>
Progress& PassProgressOf(FilterRecord& record) {
  if constexpr (HasSettings<Spec>) {
    return SettingsOf<Spec>(record).progress;
  } else {
    return Spec::progress;
  }
}

template <typename Spec>
int16_t AnswerParameters(FilterRecord& record) {
  if constexpr (requires { Spec::Parameters(record); }) {
    return Spec::Parameters(record);
  } else if constexpr (HasSettings<Spec>) {
    return MakeFilterSettings<Spec>(record);
  } else {
    return 0;
  }
}

template <typename Spec>
void FilterEntryOf(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  switch (selector) {
    case kFilterSelectorAbout:
      ShowAbout(Spec::kAboutString);
      *result = 0;
      return;
    case kFilterSelectorParameters: *result = AnswerParameters<Spec>(*record); return;
    case kFilterSelectorPrepare:
      *result = 0;
      if (record->parameters != nullptr) return;
      *result = AnswerParameters<Spec>(*record);
      // Settings Prepare made run without the dialog.
      if constexpr (HasSettings<Spec>) {
        if (*result == 0 && record->parameters != nullptr) SettingsOf<Spec>(*record).showDialog = 0;
      }
      return;
    case kFilterSelectorStart: *result = Spec::Start(*record); return;
    case kFilterSelectorContinue:
      if constexpr (requires { Spec::Continue(*record); }) {
        *result = Spec::Continue(*record);
      } else {
        *result = 0;
      }
      return;
    case kFilterSelectorFinish:
      if constexpr (requires { Spec::Finish(*record); }) {
        Spec::Finish(*record);
      } else if constexpr (requires { Spec::Finish(); }) {
        Spec::Finish();
      }
      *result = 0;
      return;
    case kFilterSelectorPassStart:
      if constexpr (requires { Spec::PassStart(*record); }) {
        *result = Spec::PassStart(*record);
      } else if constexpr (requires { Spec::kPass; }) {
        *result = PassStartFirstPlane(*record);
      }
      return;
    case kFilterSelectorPassContinue:
      if constexpr (requires { Spec::PassContinue(*record); }) {
        *result = Spec::PassContinue(*record);
      } else if constexpr (requires { Spec::kPass; }) {
        *result = PassContinue(*record, Spec::kPass, PassProgressOf<Spec>(*record));
      }
      return;
    case kFilterSelectorSetParameterBlock:
      if constexpr (requires { Spec::SetParameterBlock(*record, data); }) {
        *result = Spec::SetParameterBlock(*record, data);
      }
      return;
    case kFilterSelectorBuildActionDescriptor:
      // The selector's record is the conversion request, not a filter record.
      if constexpr (requires(const FilterConvertRequest& request) { Spec::BuildActionDescriptor(request); }) {
        *result = Spec::BuildActionDescriptor(*reinterpret_cast<const FilterConvertRequest*>(record));
      }
      return;
    case kFilterSelectorQueryParameters:
      // The selector's record is the word that says whether there are settings.
      if constexpr (requires { Spec::kAnswersQuery; }) {
        if (Spec::kAnswersQuery) *reinterpret_cast<uint32_t*>(record) = 0;
      }
      return;
    default: return;
  }
}

// Lists the filter so described with the module's entries: a filter file's
// last line, `const bool kEmbossListed = ListFilter<Emboss>();`.
template <typename Spec>
bool ListFilter() {
  return ListFilterEntry(Spec::kPiplId, &FilterEntryOf<Spec>);
}

}  // namespace lm::pixelfx
