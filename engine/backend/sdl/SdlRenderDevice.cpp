#include "engine/backend/sdl/SdlRenderDevice.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/backend/sdl/FontLocator.hpp"

namespace sqg {

struct SdlRenderDevice::VertexScratch {
  std::vector<SDL_Vertex> vertices;
  std::vector<render::Color> pixels;  // a layer read back
};

namespace {

std::runtime_error SdlError(const std::string& what) {
  return std::runtime_error(what + ": " + SDL_GetError());
}

using UprightQuad = SdlRenderDevice::UprightQuad;

// False when OpenGL on this display can only be Mesa's software rasteriser:
// an X server that offers none of the ways a GPU driver renders (DRI3, DRI2,
// or the NVIDIA driver's own), as a virtual X server, or the player forcing
// it (LIBGL_ALWAYS_SOFTWARE). Asking SDL for its GPU renderer there would
// load the GL stack, and its compiler libraries stay mapped once loaded.
bool MayHaveGpuOpenGl(SDL_Window* window) {
  if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
      forced && *forced && std::strcmp(forced, "0") != 0) {
    return false;
  }
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (wm.subsystem == SDL_SYSWM_X11) {
    int opcode = 0, event = 0, error = 0;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
      if (XQueryExtension(wm.info.x11.display, extension, &opcode, &event, &error)) return true;
    }
    return false;
  }
#endif
  return true;
}

// The name of the OpenGL implementation behind an SDL renderer when it is a
// software rasteriser (Mesa's llvmpipe or softpipe under a virtual X server
// or without a GPU driver), empty otherwise. Such a "GPU" renderer draws on
// the CPU like SDL's own software renderer but keeps a copy of every texture
// in the driver and maps tens of megabytes of compiler libraries.
std::string CpuRasteriser(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return {};
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  if (name == nullptr) return {};
  std::string text(reinterpret_cast<const char*>(name));
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  for (const char* soft : {"llvmpipe", "softpipe", "software rasterizer", "swrast"}) {
    if (lower.find(soft) != std::string::npos) return text;
  }
  return {};
}

// Two triangles a-b-c, a-c-d making an upright rectangle of one colour whose
// texture coordinates grow with x and y, as RenderQueue::AddQuad lays them out.
bool ReadUprightQuad(std::span<const render::Vertex> vertices, std::span<const int> six,
                     UprightQuad& quad) {
  if (six[3] != six[0] || six[4] != six[2]) return false;
  const auto count = static_cast<int>(vertices.size());
  for (int k : {0, 1, 2, 5}) {
    if (six[static_cast<std::size_t>(k)] < 0 || six[static_cast<std::size_t>(k)] >= count)
      return false;
  }
  const render::Vertex& a = vertices[static_cast<std::size_t>(six[0])];
  const render::Vertex& b = vertices[static_cast<std::size_t>(six[1])];
  const render::Vertex& c = vertices[static_cast<std::size_t>(six[2])];
  const render::Vertex& d = vertices[static_cast<std::size_t>(six[5])];
  if (a.y != b.y || b.x != c.x || c.y != d.y || d.x != a.x || !(a.x < b.x) || !(a.y < d.y))
    return false;
  if (a.u != d.u || b.u != c.u || a.v != b.v || c.v != d.v || !(a.u < b.u) || !(a.v < d.v))
    return false;
  const auto same = [](render::Color p, render::Color q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
  };
  if (!same(a.color, b.color) || !same(a.color, c.color) || !same(a.color, d.color)) return false;
  // Pixels whose centres the rectangle covers, as the triangle filler would.
  const auto x0 = static_cast<int>(std::lround(a.x));
  const auto y0 = static_cast<int>(std::lround(a.y));
  const auto x1 = static_cast<int>(std::lround(b.x));
  const auto y1 = static_cast<int>(std::lround(d.y));
  quad = {x0, y0, x1 - x0, y1 - y0, a.u, a.v, b.u, d.v, a.color};
  return true;
}

SDL_Surface* SurfaceOf(const render::Image& image) {
  // SDL only borrows the pixels; the caller keeps the image alive while the surface lives.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<render::Color*>(image.Pixels().data()),
                                            image.Width(), image.Height(), 32, image.Width() * 4,
                                            SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface, int width,
                                 int height, bool software)
    : m_renderer(renderer),
      m_surface(surface),
      m_width(width),
      m_height(height),
      m_software(software),
      m_scratch(std::make_unique<VertexScratch>()) {
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
  if (TTF_Init() != 0) spdlog::warn("Text is unavailable: {}", TTF_GetError());
}

// The source texels of an upright quad, when they are whole texels (anything
// finer is left to the triangles); an untextured quad needs none.
bool SdlRenderDevice::SourceTexels(SDL_Texture* texture, const UprightQuad& quad,
                                   SDL_Rect& source) {
  if (texture == nullptr) return true;
  int width = 0;
  int height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  const auto texel = [](float uv, int size, int& out) {
    const float at = uv * static_cast<float>(size);
    out = static_cast<int>(std::lround(at));
    return std::abs(at - static_cast<float>(out)) < 1e-3F;
  };
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!texel(quad.u0, width, x0) || !texel(quad.v0, height, y0) || !texel(quad.u1, width, x1) ||
      !texel(quad.v1, height, y1)) {
    return false;
  }
  source = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

void SdlRenderDevice::DrawRectangle(SDL_Texture* texture, bool opaque, const UprightQuad& quad,
                                    const SDL_Rect& source) {
  if (quad.w <= 0 || quad.h <= 0) return;  // covers no pixel centre
  const SDL_Rect pixels{quad.x, quad.y, quad.w, quad.h};
  const render::Color c = quad.color;
  if (texture == nullptr) {
    // An opaque colour replaces what is under it, which is a plain fill.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(m_renderer, &pixels);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    return;
  }
  // An opaque picture drawn untinted replaces what is under it: copied
  // without blending, a stretched backdrop costs a fraction of a blend.
  const bool replaces = opaque && c.a == 255;
  if (replaces) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_RenderCopy(m_renderer, texture, &source, &pixels);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  if (replaces) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("Screen size must be positive");
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw SdlError("Cannot create the offscreen surface");
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    throw SdlError("Cannot create the software renderer");
  }
  return std::unique_ptr<SdlRenderDevice>(
      new SdlRenderDevice(renderer, surface, width, height, true));
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateForWindow(SDL_Window* window,
                                                                  int logicalWidth,
                                                                  int logicalHeight, bool vsync) {
  const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  // Chosen by the player (SDL_RENDER_DRIVER): taken as it is.
  const bool driverAsked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  SDL_Renderer* renderer = nullptr;
  if (!driverAsked && !MayHaveGpuOpenGl(window)) {
    spdlog::info("The display offers no GPU OpenGL; drawing in software");
  } else if (renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
             !renderer) {
    spdlog::info("No GPU renderer ({}); drawing in software", SDL_GetError());
  } else if (const std::string rasteriser = CpuRasteriser(renderer);
             !driverAsked && !rasteriser.empty()) {
    spdlog::info("OpenGL here draws on the CPU ({}); drawing with the software renderer instead",
                 rasteriser);
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  bool software = false;
  if (!renderer) {
    // The window's picture goes straight to the display: without this SDL
    // would present it through an OpenGL texture, loading the GL stack again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    software = true;
  }
  if (!renderer) throw SdlError("Cannot create a renderer for the window");
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0)
    spdlog::info("Drawing with SDL's {} renderer", info.name);
  // A fixed logical size keeps the portrait layout and letterboxes any other window shape.
  SDL_RenderSetLogicalSize(renderer, logicalWidth, logicalHeight);
  return std::unique_ptr<SdlRenderDevice>(
      new SdlRenderDevice(renderer, nullptr, logicalWidth, logicalHeight, software));
}

SdlRenderDevice::~SdlRenderDevice() {
  for (Face& face : m_faces) {
    if (face.font) TTF_CloseFont(face.font);
  }
  for (SDL_Texture* texture : m_textures) {
    if (texture) SDL_DestroyTexture(texture);
  }
  SDL_DestroyRenderer(m_renderer);
  if (m_surface) SDL_FreeSurface(m_surface);
  TTF_Quit();
}

std::size_t SdlRenderDevice::LiveTextures() const {
  return static_cast<std::size_t>(
      std::count_if(m_textures.begin(), m_textures.end(), [](SDL_Texture* t) { return t; }));
}

std::size_t SdlRenderDevice::LiveTextureBytes() const {
  std::size_t bytes = 0;
  for (SDL_Texture* texture : m_textures) {
    int width = 0;
    int height = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) == 0)
      bytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  }
  return bytes;
}

void SdlRenderDevice::Clear(render::Color color) {
  SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
  SDL_RenderClear(m_renderer);
}

render::TextureInfo SdlRenderDevice::CreateTexture(const render::Image& image) {
  SDL_Surface* surface = SurfaceOf(image);
  if (!surface) throw SdlError("Cannot wrap a picture");
  SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
  SDL_FreeSurface(surface);
  if (!texture) throw SdlError("Cannot create a texture");
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  const int id = Store(texture);
  m_opaqueImage[static_cast<std::size_t>(id - 1)] =
      std::all_of(image.Pixels().begin(), image.Pixels().end(),
                  [](const render::Color& p) { return p.a == 255; });
  return {id, image.Width(), image.Height()};
}

// A freed id is given out again before the list grows, so a long session of
// screens opened and closed keeps its ids (and the lists by id) small.
int SdlRenderDevice::Store(SDL_Texture* texture) {
  ++m_made;
  std::size_t index = m_textures.size();
  if (!m_freeIds.empty()) {
    index = static_cast<std::size_t>(m_freeIds.back() - 1);
    m_freeIds.pop_back();
    m_textures[index] = texture;
  } else {
    m_textures.push_back(texture);
    m_unpremultiply.resize(m_textures.size(), false);
    m_opaqueImage.resize(m_textures.size(), false);
  }
  m_unpremultiply[index] = false;
  m_opaqueImage[index] = false;
  return static_cast<int>(index) + 1;
}

void SdlRenderDevice::ReleaseTexture(int textureId) {
  if (textureId <= 0 || textureId > static_cast<int>(m_textures.size())) return;
  const auto index = static_cast<std::size_t>(textureId - 1);
  if (m_textures[index] == nullptr) return;
  if (m_target == textureId) SetRenderTarget(0);
  SDL_DestroyTexture(m_textures[index]);
  m_textures[index] = nullptr;
  m_freeIds.push_back(textureId);
}

render::TextureInfo SdlRenderDevice::CreateRenderTarget(int width, int height, bool opaque) {
  SDL_Texture* texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) throw SdlError("Cannot create a render target");
  // An opaque layer is copied without blending, the fastest path of the software renderer.
  // Drawing into a clear layer leaves its colours multiplied by their alpha;
  // a GPU renderer blends such a layer as it is, the software one cannot, so
  // there the layer is divided back when drawing into it ends.
  bool premultiplied = false;
  if (!opaque && !m_software) {
    const SDL_BlendMode mode = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    premultiplied = SDL_SetTextureBlendMode(texture, mode) == 0;
  }
  if (!premultiplied)
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const int id = Store(texture);
  m_unpremultiply[static_cast<std::size_t>(id - 1)] = !opaque && !premultiplied;
  return {id, width, height};
}

// Turns the layer being drawn into back into plain colours: rgb / alpha.
void SdlRenderDevice::UnpremultiplyTarget(SDL_Texture* texture) {
  int width = 0;
  int height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  auto& pixels = m_scratch->pixels;
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const int pitch = width * 4;
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), pitch) != 0)
    return;
  for (render::Color& p : pixels) {
    if (p.a == 0 || p.a == 255) continue;
    const auto divide = [a = p.a](std::uint8_t c) {
      return static_cast<std::uint8_t>(std::min(255, (c * 255 + a / 2) / a));
    };
    p = {divide(p.r), divide(p.g), divide(p.b), p.a};
  }
  SDL_UpdateTexture(texture, nullptr, pixels.data(), pitch);
}

void SdlRenderDevice::SetRenderTarget(int textureId) {
  SDL_Texture* texture = textureId > 0 && textureId <= static_cast<int>(m_textures.size())
                             ? m_textures[textureId - 1]
                             : nullptr;
  const auto drawn = static_cast<std::size_t>(m_target - 1);
  if (m_target > 0 && m_target != textureId && drawn < m_unpremultiply.size() &&
      m_unpremultiply[drawn]) {
    UnpremultiplyTarget(m_textures[drawn]);
  }
  m_target = texture ? textureId : 0;
  if (SDL_SetRenderTarget(m_renderer, texture) != 0)
    throw SdlError("Cannot switch the render target");
  if (!texture && m_surface == nullptr) {
    // Switching back to a window resets its logical size on some renderers.
    SDL_RenderSetLogicalSize(m_renderer, m_width, m_height);
  }
}

void SdlRenderDevice::DrawGeometry(int textureId, std::span<const render::Vertex> vertices,
                                   std::span<const int> indices) {
  if (indices.empty()) return;
  SDL_Texture* texture = textureId > 0 && textureId <= static_cast<int>(m_textures.size())
                             ? m_textures[textureId - 1]
                             : nullptr;
  if (!m_software) {
    DrawTriangles(texture, vertices, indices);
    return;
  }
  // The software renderer fills triangles pixel by pixel, several times slower
  // than it fills or copies a rectangle; most of what the game draws is
  // upright rectangles (panels, glyphs, layers), so those go the fast way and
  // only the runs of other triangles between them are drawn as triangles.
  std::size_t pending = 0;
  std::size_t i = 0;
  UprightQuad quad{};
  SDL_Rect source{};
  while (i + 3 <= indices.size()) {
    if (i + 6 <= indices.size() && ReadUprightQuad(vertices, indices.subspan(i, 6), quad) &&
        SourceTexels(texture, quad, source)) {
      // Triangles met before the rectangle are drawn before it.
      if (pending < i) DrawTriangles(texture, vertices, indices.subspan(pending, i - pending));
      const auto index = static_cast<std::size_t>(textureId - 1);
      DrawRectangle(texture, textureId > 0 && index < m_opaqueImage.size() && m_opaqueImage[index],
                    quad, source);
      i += 6;
      pending = i;
      continue;
    }
    i += 3;
  }
  if (pending < indices.size()) DrawTriangles(texture, vertices, indices.subspan(pending));
}

void SdlRenderDevice::DrawTriangles(SDL_Texture* texture, std::span<const render::Vertex> vertices,
                                    std::span<const int> indices) {
  auto& out = m_scratch->vertices;
  out.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const render::Vertex& v = vertices[i];
    out[i] = SDL_Vertex{{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
  }
  SDL_RenderGeometry(m_renderer, texture, out.data(), static_cast<int>(out.size()), indices.data(),
                     static_cast<int>(indices.size()));
}
// One face per weight, set to the size asked for: a face opened per pixel size
// kept a FreeType face and its shaping tables for every size an animated label
// went through, hundreds of them over a song.
TTF_Font* SdlRenderDevice::Font(int pixelSize, bool bold) {
  Face& face = m_faces[bold ? 1 : 0];
  if (!face.opened) {
    face.opened = true;
    if (auto path = FontLocator::Find(bold)) face.font = TTF_OpenFont(path->c_str(), pixelSize);
    face.size = pixelSize;
    if (!face.font && !m_fontMissingLogged) {
      spdlog::warn(
          "The DejaVu font was not found; text will not be drawn (install fonts-dejavu-core)");
      m_fontMissingLogged = true;
    }
  }
  if (face.font && face.size != pixelSize) {
    if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
    face.size = pixelSize;
  }
  return face.font;
}

int SdlRenderDevice::OpenFaces() const {
  return static_cast<int>(std::count_if(std::begin(m_faces), std::end(m_faces),
                                        [](const Face& f) { return f.font != nullptr; }));
}

float SdlRenderDevice::LineHeight(int pixelSize, bool bold) {
  const int key = pixelSize * 2 + (bold ? 1 : 0);
  if (auto it = m_lineHeights.find(key); it != m_lineHeights.end()) return it->second;
  TTF_Font* font = Font(pixelSize, bold);
  const float height =
      font ? static_cast<float>(TTF_FontHeight(font)) : static_cast<float>(pixelSize);
  return m_lineHeights.emplace(key, height).first->second;
}

const render::Glyph& SdlRenderDevice::GetGlyph(char32_t codepoint, int pixelSize, bool bold) {
  auto& glyphs = m_glyphs[pixelSize * 2 + (bold ? 1 : 0)];
  if (auto it = glyphs.find(codepoint); it != glyphs.end()) return it->second;
  render::Glyph glyph;
  if (TTF_Font* font = Font(pixelSize, bold)) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
      glyph.advance = static_cast<float>(advance);
    }
    if (SDL_Surface* surface =
            TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255})) {
      if (SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface)) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        glyph.texture = {Store(texture), surface->w, surface->h};
      }
      SDL_FreeSurface(surface);
    }
  }
  return glyphs.emplace(codepoint, glyph).first->second;
}

void SdlRenderDevice::SetClip(const render::RectF* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return;
  }
  const SDL_Rect rect{static_cast<int>(clip->x), static_cast<int>(clip->y),
                      static_cast<int>(std::lround(clip->w)),
                      static_cast<int>(std::lround(clip->h))};
  SDL_RenderSetClipRect(m_renderer, &rect);
}

render::Image SdlRenderDevice::ReadPixels() {
  render::Image image(m_width, m_height);
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(),
                           m_width * 4) != 0) {
    throw SdlError("Cannot read the frame back");
  }
  return image;
}

void SdlRenderDevice::Present() {
  SDL_RenderPresent(m_renderer);
}

void SdlRenderDevice::SavePng(const render::Image& image, const std::string& path) {
  SDL_Surface* surface = SurfaceOf(image);
  if (!surface) throw SdlError("Cannot wrap a picture");
  const int result = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) throw std::runtime_error("Cannot write " + path + ": " + IMG_GetError());
}

}  // namespace sqg

namespace sqg {

render::Image SdlRenderDevice::LoadPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) throw std::runtime_error("Cannot read " + path + ": " + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) throw SdlError("Cannot convert " + path);
  render::Image image(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(
        &image.Pixels()[static_cast<std::size_t>(y) * rgba->w],
        static_cast<const char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
        static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace sqg
