/*
 * Keeps one process-wide list of added tags, which isContentTag searches on each call; entries are
 * only ever appended, so a tag once added stays known.
 */
#include "platform/content/content_tags.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

std::vector<std::string>& addedTags() {
  // Built on first use, so it exists even when called during static initialization.
  static std::vector<std::string> tags;
  return tags;
}

}  // namespace

void addContentTags(std::span<const std::string_view> tags) {
  std::vector<std::string>& added = addedTags();
  for (const std::string_view tag : tags)
    if (std::find(added.begin(), added.end(), tag) == added.end()) added.emplace_back(tag);
}

bool isContentTag(std::string_view tag) {
  const std::vector<std::string>& added = addedTags();
  return added.empty() || tag == "Untagged" || tag == "MainCamera" ||
         std::find(added.begin(), added.end(), tag) != added.end();
}

}  // namespace platform
