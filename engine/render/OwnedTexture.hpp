#pragma once

#include <memory>

#include "engine/render/IRenderDevice.hpp"
#include "engine/render/TextureInfo.hpp"

namespace sqg::render {

// A texture that belongs to whoever made it (a screen's backdrop layer, the
// neck's layer, a list's row layers) rather than to the device: it is given
// back to its device when its holder replaces it or goes, so closing a screen
// frees what it drew into. A device that went first is left alone.
class OwnedTexture {
 public:
  OwnedTexture() = default;
  OwnedTexture(IRenderDevice& device, TextureInfo info)
      : m_device(&device), m_lifetime(device.Lifetime()), m_info(info) {}
  ~OwnedTexture() { Reset(); }
  OwnedTexture(OwnedTexture&& other) noexcept { *this = std::move(other); }
  OwnedTexture& operator=(OwnedTexture&& other) noexcept {
    if (this != &other) {
      Reset();
      m_device = other.m_device;
      m_lifetime = std::move(other.m_lifetime);
      m_info = other.m_info;
      other.m_device = nullptr;
      other.m_info = {};
    }
    return *this;
  }
  OwnedTexture(const OwnedTexture&) = delete;
  OwnedTexture& operator=(const OwnedTexture&) = delete;

  const TextureInfo& Info() const { return m_info; }
  int Id() const { return m_info.id; }
  int Width() const { return m_info.width; }
  int Height() const { return m_info.height; }

  void Reset() noexcept {
    if (m_device != nullptr && m_info.id != 0 && !m_lifetime.expired())
      m_device->ReleaseTexture(m_info.id);
    m_device = nullptr;
    m_lifetime.reset();
    m_info = {};
  }

 private:
  IRenderDevice* m_device = nullptr;
  std::weak_ptr<const void> m_lifetime;
  TextureInfo m_info;
};

}  // namespace sqg::render
