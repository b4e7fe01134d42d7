#pragma once

#include "engine/render/Color.hpp"
#include "engine/render/Image.hpp"

namespace sqg::render {

// Every picture the game shows is painted here from shapes and gradients.
// Shapes are painted white (or in their own colours) so that sprites can tint them.
class ProceduralTextures {
 public:
  // A filled disc with an antialiased rim.
  static Image Disc(int size);
  // A disc whose alpha falls off towards the rim: glows and particles.
  static Image Glow(int size);
  // A ring of the given thickness as a fraction of the radius.
  static Image Ring(int size, float thickness);
  // A five-pointed star.
  static Image Star(int size);
  // A rounded rectangle with an antialiased edge.
  static Image RoundedRect(int width, int height, float radius);
  // A vertical gradient from top to bottom.
  static Image VerticalGradient(int width, int height, Color top, Color bottom);
  // A glossy note head: a disc with a darker rim and a highlight, tinted later.
  static Image NoteHead(int size);
};

}  // namespace sqg::render
