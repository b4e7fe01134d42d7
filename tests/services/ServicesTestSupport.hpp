#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "framework/save/QuietSaveData.hpp"
#include "services/remote_config/IRemoteConfig.hpp"
#include "services/remote_config/sdk/RemoteConfigValue.hpp"

namespace sqg::testing {

// Remote values by key, converted as the real client converts them.
struct FakeRemoteConfig : IRemoteConfig {
  std::map<std::string, std::string> values;
  std::string GetStringValue(const std::string& key) const override {
    return Value(key).StringValue();
  }
  bool GetBooleanValue(const std::string& key) const override { return Value(key).BooleanValue(); }
  std::int64_t GetLongValue(const std::string& key) const override {
    return Value(key).LongValue();
  }
  // The getters all go through here, so one stored text can be read as text, number or boolean. A
  // key that is not in the map gives an empty text, still marked as a remote value.
  RemoteConfigValue Value(const std::string& key) const {
    auto it = values.find(key);
    return RemoteConfigValue(it == values.end() ? std::string() : it->second,
                             RemoteConfigValue::Source::Remote);
  }
};

// A save-data service in memory that records what reaches it.
class FakeSaveData : public QuietSaveData {
 public:
  using Revenue = std::tuple<std::string, std::string, std::int64_t, std::string>;

  // Nothing is written; the count alone shows how often a save was asked for.
  void Save() override { ++saves; }
  void AddCoins(int amount) override { PlayerValues().coins += amount; }
  void SpendCoins(int amount) override { PlayerValues().coins -= amount; }
  void AddScore(int score) override { PlayerValues().score += score; }
  int GetCoins() const override { return Values().coins; }
  int GetScore() const override { return Values().score; }
  void AddAdRevenue(const std::string& currency, const std::string& precision,
                    std::int64_t microUnits, const std::string& adType) override {
    // Amounts of zero or less are dropped whole: no record, no change of the total and no signal.
    if (microUnits <= 0) return;
    revenue.emplace_back(currency, precision, microUnits, adType);
    PlayerValues().adsMicroRevenue += microUnits;
    // The total is raised before the signal, so listeners get the new sum: 6000 on top of 4000 is
    // sent as an amount of 6000 with a total of 10000.
    m_onRevenue.Raise(currency, precision, microUnits, PlayerValues().adsMicroRevenue, adType);
  }
  AdRevenueEvent& OnAdRevenueChanged() override { return m_onRevenue; }

  std::vector<Revenue> revenue;
  int saves = 0;

 private:
  Signal<const std::string&, const std::string&, std::int64_t, std::int64_t, const std::string&>
      m_onRevenue;
};

}  // namespace sqg::testing
