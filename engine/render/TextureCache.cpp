/*
 * Looks a name up before painting, so a different painter passed for a known name is ignored.
 */
#include "engine/render/TextureCache.hpp"

namespace sqg::render {

TextureInfo TextureCache::Get(const std::string& name, const Painter& painter) {
  if (auto it = m_textures.find(name); it != m_textures.end()) return it->second;
  TextureInfo info = m_device.CreateTexture(painter());
  m_textures.emplace(name, info);
  return info;
}

}  // namespace sqg::render
