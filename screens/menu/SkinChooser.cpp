/*
 * Steps through the skin previews as a ring and keeps the chosen index in the player's save data
 * alone, with no copy in a field. An arrow click reaches Left or Right, which work out the wrapped
 * index and hand it to Select. Select stores it before ShowPreview reads it back to set the
 * picture and the name.
 */
#include "screens/menu/SkinChooser.hpp"

#include "engine/render/SkinLibrary.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/save/PlayerValues.hpp"
#include "screens/menu/SkinPreviewImage.hpp"

namespace sqg {

std::vector<std::string> SkinChooser::DefaultPreviews() {
  std::vector<std::string> previews;
  for (auto name : render::SkinLibrary::kNames) previews.push_back(std::string(name) + "/note_0");
  return previews;
}

int SkinChooser::Selected() const {
  return m_saveData->PlayerValues().skynSelected;
}

void SkinChooser::Start() {
  ShowPreview();
  if (leftButton) Keep(leftButton->OnClick().Subscribe([this] { Left(); }));
  if (rightButton) Keep(rightButton->OnClick().Subscribe([this] { Right(); }));
}

void SkinChooser::Left() {
  const int count = static_cast<int>(skinPreviews.size());
  const int previous = Selected() - 1;
  // With four previews, left of 0 is -1 and wraps to 3. The modulo pulls a saved index beyond the
  // list back in: 7 gives 6 % 4 = 2. The list must not be empty.
  Select(previous < 0 ? count - 1 : previous % count);
}

void SkinChooser::Right() {
  Select((Selected() + 1) % static_cast<int>(skinPreviews.size()));
}

void SkinChooser::Select(int skin) {
  m_sfxController->PlaySoundToggle();
  m_saveData->PlayerValues().skynSelected = skin;
  ShowPreview();
  m_saveData->Save();
}

void SkinChooser::ShowPreview() {
  const int skin = Selected();
  // A saved index outside the list leaves the picture and the name as they are.
  if (skin < 0 || skin >= static_cast<int>(skinPreviews.size())) return;
  if (skinView) skinView->SetSkinPath(skinPreviews[static_cast<std::size_t>(skin)]);
  if (m_skinName && skin < static_cast<int>(render::SkinLibrary::kNames.size())) {
    std::string name(render::SkinLibrary::kNames[static_cast<std::size_t>(skin)]);
    if (!name.empty())
      name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    // Skin names are words of the language files ("Classic", "Gold", ...).
    m_skinName->SetText(Localized(name));
  }
}

}  // namespace sqg
