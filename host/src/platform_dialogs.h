// Dialog templates for the platform layer's dialog calls.
#pragma once

namespace lm::host {

void InstallDialogTemplateSource();
void RemoveDialogTemplateSource();

}  // namespace lm::host
