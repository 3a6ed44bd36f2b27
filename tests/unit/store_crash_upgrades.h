#pragma once
// The upgrades the store's crash test has the writer buy: from a balance whose every step down
// the price list a float holds exactly (multiples of 64 below 2^30).
#include <array>
#include <cstdint>

namespace fizzrun_test {

inline constexpr float kUpgradeBalance = 1'000'000'000.0f;
inline constexpr std::array<std::int32_t, 3> kUpgradeCost{64, 128, 256};

// What the balance is after buying levels 0 .. level - 1.
inline double balanceAfterUpgrades(std::int32_t level) {
  double balance = kUpgradeBalance;
  for (std::int32_t n = 0; n < level; ++n)
    balance -= kUpgradeCost[static_cast<std::size_t>(n < 2 ? n : 2)];
  return balance;
}

}  // namespace fizzrun_test
