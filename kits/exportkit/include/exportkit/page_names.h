// Page names as an export uses them: the host's name of a page, and the
// names that the pages of one run get as files (and as ids inside one file).
// The host's document files give page names as UTF-8 while the characters of
// text objects are in the host's ANSI code page; NameCodePage tells which a
// name is in, so that names go through the same conversions as the text
// (text_encoding.h) and come out right in markup and file names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lm::exportkit {

inline constexpr uint32_t kUtf8CodePage = 65001;

// kUtf8CodePage when the bytes are UTF-8 (plain ASCII included), else the
// ANSI code page.
uint32_t NameCodePage(const char* name);

// The name of the page with that index (from 1); the current page's below 1.
// Empty when the page has none or cannot be had.
std::string GetPageName(int32_t pageIndex);

// Unique names for pages 1..count, each made by `make` (the page's
// file-safe name, possibly empty). An empty name becomes the page's number;
// a name that an earlier page already has (letter case aside) gets "_2",
// "_3", ... until it is free, so no file of the run replaces another.
std::vector<std::string> UniquePageNames(int32_t count, const std::function<std::string(int32_t)>& make);

}  // namespace lm::exportkit
