// lumaro filter IN OUT --module NAME --id N: the one-step form of play for a
// raster filter.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumaro {

int RunFilter(const std::vector<std::string>& args, const std::filesystem::path& modules,
              const std::filesystem::path& settings);

}  // namespace lumaro
