#pragma once
// The library's own fixed values that reach outside it: the host activity's
// class, the share link, the house-ad server (and the setting that points it
// elsewhere) and the purchase products' store identifiers. One place, so that
// the host, the asset pack and the library agree. Plain constants; no owner.

#include <cstddef>
#include <string>
#include <string_view>

// The JNI class path of the host activity whose static methods NativeBridge calls.
inline constexpr const char* kHostActivityClassPath = "org/tasselfin/host/HostActivity";

// The link put into every shared text, between its greeting and its hashtag.
inline constexpr const char* kShareShortLink = "https://tasselfin.example/s/yard";

// The text handed to the host with every shared picture, from the yard and from the album alike.
inline std::string shareText() {
  return std::string("A cat has visited your yard! ") + kShareShortLink + " #pelomira";
}

// The house-ad server: icons and pages are fetched over plain HTTP from this host.
inline constexpr const char* kHouseAdHost = "ads.tasselfin.example";
// The key-value setting a host may fill with another house-ad host ("name" or "name:port"), a
// local server for play, say; empty or absent: kHouseAdHost.
inline constexpr const char* kHouseAdHostKey = "HouseAdHost";

// Every store identifier of a coin pack is this prefix followed by the pack's key; the purchase
// plugin's product list in the asset pack (plugin/purchase.cfg) uses the same prefix.
inline constexpr const char* kStoreIdentifierPrefix = "tasselfin.coin_";
// Where a pack's key starts in its store identifier (the sixteenth character).
inline constexpr std::size_t kStoreIdentifierPrefixLength =
    std::string_view(kStoreIdentifierPrefix).size();

// The key-value setting a host may set for one run to start past the first-run tutorial: the
// splash then seeds what walking through it would have left (TutorialSeed) and opens the yard.
// A scripted run uses it to reach the yard; a phone never sets it.
inline constexpr const char* kSkipTutorialKey = "SkipTutorial";
