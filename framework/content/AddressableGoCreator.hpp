#pragma once

#include <string>

#include "framework/content/BaseAddressableComponent.hpp"

namespace sqg {

class AddressableSystem;

// Puts a copy of a template from content under its own object once it starts
// (after injection):
// the template key is m_Path with ".prefab" added unless already there, and
// the content names a template registered with the content system.
class AddressableGoCreator : public BaseAddressableComponent {
 public:
  explicit AddressableGoCreator(std::string path) : m_Path(std::move(path)) {}
  void Construct(AddressableSystem& system) { m_system = &system; }
  using Injections =
      di::Inject<&BaseAddressableComponent::Construct, &AddressableGoCreator::Construct>;

  static std::string TemplateKey(const std::string& path);
  const std::string& Path() const { return m_Path; }
  GameObject* Created() const { return m_created; }

 protected:
  void Start() override;

 private:
  std::string m_Path;
  AddressableSystem* m_system = nullptr;
  GameObject* m_created = nullptr;
};

}  // namespace sqg
