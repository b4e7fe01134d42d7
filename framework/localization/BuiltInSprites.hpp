#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/render/TextureInfo.hpp"

namespace sqg {

struct ContentData;

// Pictures that ship with the game, by resource path ("flags/{lang}" after
// formatting: "flags/ru"), and the conversion of downloaded picture content
// into sprites. The platform fills it where a render device exists; headless
// runs leave it empty and the images keep their design-time look.
class BuiltInSprites {
 public:
  using ContentDecoder = std::function<std::optional<render::TextureInfo>(const ContentData&)>;

  void Register(std::string path, render::TextureInfo texture) {
    m_sprites[std::move(path)] = texture;
  }
  std::optional<render::TextureInfo> Find(const std::string& path) const {
    auto found = m_sprites.find(path);
    if (found == m_sprites.end()) return std::nullopt;
    return found->second;
  }

  void SetContentDecoder(ContentDecoder decoder) { m_decoder = std::move(decoder); }
  std::optional<render::TextureInfo> FromContent(const ContentData& content) const {
    return m_decoder ? m_decoder(content) : std::nullopt;
  }

 private:
  std::map<std::string, render::TextureInfo> m_sprites;
  ContentDecoder m_decoder;
};

}  // namespace sqg
