#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/render/IRenderDevice.hpp"

namespace sqg::render {

// Procedural textures by name, painted and uploaded on first use only, so a
// warm frame never creates a texture.
class TextureCache {
 public:
  using Painter = std::function<Image()>;

  explicit TextureCache(IRenderDevice& device) : m_device(device) {}

  // The texture named `name`, painted by `painter` the first time it is asked for.
  TextureInfo Get(const std::string& name, const Painter& painter);
  bool Contains(const std::string& name) const { return m_textures.contains(name); }
  std::size_t Size() const { return m_textures.size(); }

 private:
  IRenderDevice& m_device;
  std::unordered_map<std::string, TextureInfo> m_textures;
};

}  // namespace sqg::render
