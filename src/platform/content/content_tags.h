#pragma once
// The tags content may give its objects. The platform's own ("Untagged", the default, and
// "MainCamera", which picks the camera the scene is drawn with) are always known; a program adds
// its table of tags at start, and from then on an object tagged with anything else is broken
// content. Without any added, every tag goes.
#include <span>
#include <string_view>

namespace platform {

void addContentTags(std::span<const std::string_view> tags);
// Whether content may use the tag.
bool isContentTag(std::string_view tag);

}  // namespace platform
