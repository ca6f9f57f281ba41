#pragma once
// The one description of the twelve masters (csv/NAME.csv as Common::getCSV reads them): for
// each, its file name, a column enum and the header row the file must carry. Every screen reads
// a cell through these columns (Common::csvField / Common::csvCell take them as they are), and
// the asset checks hold the shipped files to the same header. Constants only; nothing to own.

#include <array>
#include <cstddef>

namespace masters {

// The masters the shop sells from (toy, food, area, exchange) open with the same five columns,
// so a shop screen reads any of them through these.
struct ShopItem {
  enum Column : std::size_t { kId, kName, kDescription, kPriceNormal, kPriceGolden };
};

// The notification texts, by the kind of notification.
struct Push {
  static constexpr const char* kFile = "push";
  enum Column : std::size_t { kId, kText, kColumns };
  static constexpr std::array<const char*, kColumns> kHeader{"id", "text"};
};

struct Chara {
  static constexpr const char* kFile = "chara";
  enum Column : std::size_t {
    kId,
    kName,
    kProfile,
    kAttribute1,
    kAttribute2,
    kSouvenirStayMinutes,
    kSouvenirId,
    kGiftCoinRate,
    kColumns
  };
  static constexpr std::array<const char*, kColumns> kHeader{"id",          "name",
                                                             "profile",     "attribute_1",
                                                             "attribute_2", "souvenir_stay_minutes",
                                                             "souvenir_id", "gift_coin_rate"};
};

struct Souvenir {
  static constexpr const char* kFile = "souvenir";
  enum Column : std::size_t { kId, kName, kDescription, kColumns };
  static constexpr std::array<const char*, kColumns> kHeader{"id", "name", "description"};
};

struct Toy {
  static constexpr const char* kFile = "toy";
  enum Column : std::size_t {
    kId,
    kName,
    kDescription,
    kPriceNormal,
    kPriceGolden,
    kArrivalMinSeconds,
    kArrivalMaxSeconds,
    kSpotType,
    kColumns
  };
  static constexpr std::array<const char*, kColumns> kHeader{"id",
                                                             "name",
                                                             "description",
                                                             "price_normal",
                                                             "price_golden",
                                                             "arrival_min_seconds",
                                                             "arrival_max_seconds",
                                                             "spot_type"};
};

struct ToySpot {
  static constexpr const char* kFile = "toy_spot";
  enum Column : std::size_t { kId, kAreaId, kX, kYFromTop, kSpotType, kColumns };
  static constexpr std::array<const char*, kColumns> kHeader{"id", "area_id", "x", "y_from_top",
                                                             "spot_type"};
};

struct Food {
  static constexpr const char* kFile = "food";
  enum Column : std::size_t {
    kId,
    kName,
    kDescription,
    kPriceNormal,
    kPriceGolden,
    kUnitsPerPurchase,
    kDurationMinutes,
    kColumns
  };
  static constexpr std::array<const char*, kColumns> kHeader{"id",
                                                             "name",
                                                             "description",
                                                             "price_normal",
                                                             "price_golden",
                                                             "units_per_purchase",
                                                             "duration_minutes"};
};

// The one place food is put out, in the yard's coordinates from its top.
struct FoodSpot {
  static constexpr const char* kFile = "food_spot";
  enum Column : std::size_t { kX, kYFromTop, kColumns };
  static constexpr std::array<const char*, kColumns> kHeader{"x", "y_from_top"};
};

// The visit patterns: which cat comes to which toy for which food, how likely and how long.
struct Anime {
  static constexpr const char* kFile = "anime";
  enum Column : std::size_t {
    kId,
    kToyId,
    kCharaId,
    kFoodFilter,
    kWeight,
    kStayMinMinutes,
    kStayMaxMinutes,
    kColumns
  };
  static constexpr std::array<const char*, kColumns> kHeader{
      "id", "toy_id", "chara_id", "food_filter", "weight", "stay_min_minutes", "stay_max_minutes"};
};

struct Area {
  static constexpr const char* kFile = "area";
  enum Column : std::size_t { kId, kName, kDescription, kPriceNormal, kPriceGolden, kColumns };
  static constexpr std::array<const char*, kColumns> kHeader{"id", "name", "description",
                                                             "price_normal", "price_golden"};
};

struct Exchange {
  static constexpr const char* kFile = "exchange";
  enum Column : std::size_t {
    kId,
    kName,
    kDescription,
    kPriceNormal,
    kPriceGolden,
    kAmountNormal,
    kAmountGolden,
    kColumns
  };
  static constexpr std::array<const char*, kColumns> kHeader{
      "id",           "name",          "description",  "price_normal",
      "price_golden", "amount_normal", "amount_golden"};
};

// The login bonus draw.
struct Login {
  static constexpr const char* kFile = "login";
  enum Column : std::size_t { kId, kAmountNormal, kAmountGolden, kWeight, kColumns };
  static constexpr std::array<const char*, kColumns> kHeader{"id", "amount_normal", "amount_golden",
                                                             "weight"};
};

// The packs of golden coins sold for money; the key names the store's product ("coin" + key).
struct Purchase {
  static constexpr const char* kFile = "purchase";
  enum Column : std::size_t { kKey, kName, kDescription, kPriceDigits, kAmountGolden, kColumns };
  static constexpr std::array<const char*, kColumns> kHeader{"key", "name", "description",
                                                             "price_digits", "amount_golden"};
};

// A shop screen reads the four sold masters through ShopItem: they must agree with it.
template <typename Master>
constexpr bool opensAsShopItem() {
  constexpr auto at = [](auto column) { return static_cast<std::size_t>(column); };
  return at(Master::kId) == ShopItem::kId && at(Master::kName) == ShopItem::kName &&
         at(Master::kDescription) == ShopItem::kDescription &&
         at(Master::kPriceNormal) == ShopItem::kPriceNormal &&
         at(Master::kPriceGolden) == ShopItem::kPriceGolden;
}
static_assert(opensAsShopItem<Toy>() && opensAsShopItem<Food>() && opensAsShopItem<Area>() &&
              opensAsShopItem<Exchange>());

}  // namespace masters
