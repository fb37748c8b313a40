// GameEconomy: the stored size-up price (the price labels come with the panel).
#include "economy/game_economy.h"

#include "core/pref_keys.h"

namespace Orvix::Economy {

int GameEconomy::SizeUpPrice() {
    return PrefKey::SizeUpPrice.Get();
}
void GameEconomy::SetSizeUpPrice(int price) {
    PrefKey::SizeUpPrice.Set(price);
}

}  // namespace Orvix::Economy
