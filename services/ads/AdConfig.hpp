#pragma once

#include <string>

#include "services/ads/AdType.hpp"

namespace sqg {

// One configured unit: its kind, the unit identifier of the ads account and
// its name (a member name of AdsIds::Names).
class IAdConfig {
 public:
  virtual ~IAdConfig() = default;
  virtual AdType Type() const = 0;
  virtual void Type(AdType value) = 0;
  virtual const std::string& Id() const = 0;
  virtual void Id(const std::string& value) = 0;
  virtual const std::string& Name() const = 0;
  virtual void Name(const std::string& value) = 0;
};

class AdConfig : public virtual IAdConfig {
 public:
  AdConfig() = default;
  AdConfig(AdType type, std::string id, std::string name)
      : m_type(type), m_id(std::move(id)), m_name(std::move(name)) {}

  AdType Type() const override { return m_type; }
  void Type(AdType value) override { m_type = value; }
  const std::string& Id() const override { return m_id; }
  void Id(const std::string& value) override { m_id = value; }
  const std::string& Name() const override { return m_name; }
  void Name(const std::string& value) override { m_name = value; }

 private:
  AdType m_type = AdType::Interstitial;
  std::string m_id;
  std::string m_name;
};

}  // namespace sqg
