#pragma once
// The code tables that every screen of the game shares: currencies, invader
// kinds, notification ids, hand-over codes between screens, and the tags and
// depths of the nodes the screens look up. Plain enums, so that a value goes
// straight into a statement, a node tag or a local z.

enum CoinKind : int {
  kCoinNormal = 1,  // "Normal dried bonito"
  kCoinGolden = 2,  // "Golden dried bonito"
};

enum InvasionType : int {
  kInvasionInYard = 1,  // scheduled from the yard
  kInvasionAway = 2,    // scheduled when the game goes to the background
};

enum NotificationId : int {
  kNotificationReminder1 = 1,
  kNotificationReminder2 = 2,
  kNotificationReminder3 = 3,
  kNotificationFood = 4,
  kNotificationInvader = 5,
  kNotificationCharaFirst = 6,  // one id per cat arrival still to come, from here up
};

// The screen the purchase screen's close button returns to.
enum PurchaseReferer : int {
  kPurchaseFromShopParent = 1,
  kPurchaseFromShopChild = 2,
  kPurchaseFromYard = 3,
  kPurchaseFromToy = 4,
  kPurchaseFromFood = 5,
  kPurchaseFromGift = 6,
  kPurchaseFromLoginEvent = 7,
  kPurchaseFromBook = 8,
};

// The screen the yard's back button returns to from placement mode.
enum YardReferer : int {
  kYardFromToy = 1,
  kYardFromShopChild = 2,
};

enum ShopCategory : int {
  kShopToys = 1,
  kShopAreas = 2,
  kShopExchange = 3,
};

enum ActionTag : int {
  kActionCharaIdle = 10000,
  kActionInvaderWalkCycle = 20000,
  kActionInvaderWalk = 20001,
  kActionInvaderGoToFood = 20002,
  kActionInvaderEat = 20003,
  kActionInvaderEscape = 20004,
  kActionInvaderShock = 20005,
};

enum NodeTag : int {
  kTagTutorialStage = 0,
  kTagTutorialPointer = 1,
  kTagPopup = 2,
  kTagScrollView = 3,
  kTagHeader = 4,
  kTagFooterFirst = 5,  // footer menu buttons 5 to 8
  kTagFooterLast = 8,
  kTagGiftBadge = 9,
  kTagAdFrame = 10,
  kTagInvader = 11,
  kTagFood = 12,
  kTagFoodSpotButton = 13,
  kTagToySpotBase = 100,       // + spot id
  kTagToyBase = 200,           // + toy id
  kTagScopeBase = 300,         // + anime_id
  kTagViewfinderBase = 400,    // + anime_id
  kTagCharaBase = 1000,        // + anime_id
  kTagGoldenDigitBase = 2000,  // + digit index
};

enum ZOrderBand : int {
  kZBackground = 1,
  kZToyJustPlaced = 2,
  kZYardBase = 100,  // + (visible height - y): lower on the screen is drawn on top
  kZHeader = 1237,
  kZCoinDigits = 1238,
  kZItemList = 1239,
  kZListRowContent = 1240,
  kZButtons = 1241,
  kZBadge = 1242,
  kZAdFrame = 1243,
  kZPopupLayer = 1244,
  kZPopupContent = 1245,
  kZCameraButtons = 1246,
  kZWhiteCover = 1247,
};
