#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sqg {

// What an entry of the content catalogue holds; decides how it is loaded.
enum class ContentKind { Scene, AudioClip, Chart, Texture, Template, Data };

// "scene", "audio", "chart", "texture", "template", "data".
std::string_view ContentKindName(ContentKind kind);
std::optional<ContentKind> ContentKindFromName(std::string_view name);

}  // namespace sqg
