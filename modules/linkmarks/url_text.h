// URL text utilities: link texts normalised byte by byte in the host's
// single-byte code page. Texts are NUL-terminated; link texts are at most
// 511 characters.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::linkmarks {

inline constexpr size_t kMaxLinkText = 512;

// Removes every byte below 32 taken as a signed value (0x80-0xFF stay).
int32_t StripControlChars(char* text);
// 1 when every character is a space, also for the empty text.
int32_t IsAllBlanks(const char* text);
// 1 when `prefix` is not longer than `text` and equals its start ignoring the
// case of a-z.
int32_t StartsWithNoCase(const char* text, const char* prefix);
// Puts the text of string 2005 in front of a text that begins with "www." or
// "ww2." (any case). 1, with the text left alone, when the result would be
// 512 characters or more; `text` has room for 512 bytes.
int32_t AddSchemeToWwwText(char* text);
// `out` (512 bytes) gets the text with a localised "Play:", "Sound Off:" or
// "Sound On:" prefix replaced by the literal keyword; the empty text when the
// result would be too long; otherwise a copy.
void CanonicalSoundKeyword(const char* text, char* out);
// The id of the first of the strings "http://www.", "http://", "ftp://",
// "mailto:" and the three sound keywords that the whole text equals ignoring
// case; 0 when none.
int32_t BarePrefixId(const char* text);
// Nonzero when the text cannot be a link: a bare prefix (its id), or 1 for a
// text that is empty or blanks once control characters are removed.
int32_t IsUnusableLinkText(const char* text);
// Cuts the text at its first '.' or ','; the length left.
int32_t TruncateAtDotOrComma(char* text);

// Paths, '/' the separator once backslashes are turned.
void BackslashesToSlashes(char* text);
// Removes every '/' that follows a '/'; how many were removed.
int32_t CollapseDoubleSlashes(char* text);
void UpperCaseText(char* text);
// -1 plus one for each '/' past the first character that follows no '/':
// E:/a/b.htm is 1.
int32_t PathDepth(const char* path);
// Cuts the path after its last '/' before the end, one trailing '/'
// ignored; that position, or 0 with the path left when there is none.
int32_t StripLastComponent(char* path);
// The "../" steps from the start that have a character after them.
int32_t CountParentSteps(const char* path);
// 1 when a leading "../" with more after it was removed, else 0.
int32_t DropParentStep(char* path);
// `relative` against the folder `base` (ending in '/').
std::string ResolveRelativePath(const char* base, const char* relative);
// How much deeper than folder `a` the common part of `a` and `b` lies
// (negative: steps up), and the position of the last '/' both share (-1:
// none). Case and backslashes are ignored.
void CommonPathDepth(const char* a, const char* b, int32_t* difference, int32_t* position);
// `b` relative to the folder `a`.
std::string MakeRelativePath(const char* a, const char* b);
// `relative` to `base1` made relative to `base2`.
std::string RebaseRelativePath(const char* base1, const char* base2, const char* relative);
// 1 when the text has no ':', as a relative path has none.
int32_t HasNoColon(const char* text);
// Puts '/' after a path that has none at its end; 0 (nothing done) for the
// empty path, one of 511 characters or more, or one ending in '/'. `path`
// has room for 512 bytes.
int32_t AppendSlash(char* path);
// 1 when the path has no "../" step and begins with a page's name.
int32_t IsPageFileName(const char* path);

// Blocks and lists.
// 1 when one of the block's text pointers points to an equal text.
int32_t ListHasText(MemBlock list, const char* text);
// 1, with the text copied, when both blocks exist and the source fits.
int32_t CopyTextBlock(const MemBlock* source, MemBlock* target);
// Frees each element of the array of blocks, then the array; `*array` is 0.
void FreeBlockArray(MemBlock* array);
// A new block of the elements' bytes one after the other.
int16_t ConcatBlockArray(MemBlock* out, const MemBlock* array);
// Every byte `from` becomes `to`, but a 0 in the last byte stays 0; how many
// changed.
int32_t ReplaceByteInBlock(MemBlock block, char from, char to);
// Each run of two or more `c` becomes one; how many were removed.
int32_t CollapseRuns(char* text, char c);

// 1 for plug-in objects of the sound and the animated picture tools.
int32_t IsSoundObject(ObjectRef object);
int32_t IsAnimationObject(ObjectRef object);
// A new item of the text at the menu's end; 0 when it cannot be made.
MenuHandle AppendMenuText(MenuHandle menu, const char* text);

// 1 for the simple shapes whose outline the host flattens into areas, and
// for plug-in objects whose owner tool says so.
int32_t IsPlainShapeObject(ObjectRef object);

}  // namespace lm::linkmarks
