/*
 * Maps a skin index to its particle colours and picture paths, and copies the colours into the
 * session record when the index differs from the one held there. Each public method checks the
 * index first.
 */
#include "gameplay/hud/SkinController.hpp"

#include <stdexcept>

#include "framework/config/IGameConfig.hpp"
#include "framework/session/SessionData.hpp"

namespace sqg {

namespace {

void CheckIndex(int skin) {
  if (skin < 0 || skin >= static_cast<int>(SkinController::Names.size()))
    throw std::out_of_range("Index not valid");
}

}  // namespace

SkinController::Colors SkinController::ColorsOf(int skin, const IGameConfig& c) {
  CheckIndex(skin);
  switch (skin) {
    case 0:
      return {{c.ColorParticleRed(), c.ColorParticleGreen(), c.ColorParticleBlue()},
              c.ColorParticlePurple()};
    case 1:
      return {{c.ColorParticleYellow(), c.ColorParticleGreen(), c.ColorParticleLightBlue()},
              c.ColorParticleLightBlue()};
    case 2:
      return {{c.ColorParticleLightBlue(), c.ColorParticleGreen(), c.ColorParticleYellow()},
              c.ColorParticleYellow()};
    // Only 3 can arrive here, since CheckIndex has already rejected the rest.
    default:
      return {{c.ColorParticleRed(), c.ColorParticlePurple(), c.ColorParticleLightBlue()},
              c.ColorParticlePurple()};
  }
}

std::string SkinController::SpritePath(int skin, const std::string& file) {
  CheckIndex(skin);
  return std::string(Names[static_cast<std::size_t>(skin)]) + "/" + file;
}

bool SkinController::Load(int skynSelected, const IGameConfig& config, SessionData& session) {
  // Checked before the session is touched, so a bad index leaves the record as it was.
  CheckIndex(skynSelected);
  // Only the index is compared: colours changed in the config are not copied again while the skin
  // stays the same.
  if (session.lastSkinLoaded == skynSelected) return false;
  session.lastSkinLoaded = skynSelected;
  const Colors colors = ColorsOf(skynSelected, config);
  session.colorParticlesInButtons = colors.strings;
  session.colorParticleSpecialNote = colors.special;
  return true;
}

}  // namespace sqg
