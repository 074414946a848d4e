#pragma once

#include <string>
#include <string_view>

/// What the platform stand-ins and the local game server agree on.
namespace Tumbleroo::LocalAccounts {

/// The platform makes up one access token for each player and keeps it for good: across logins, and when a guest is
/// linked to a provider (which keeps the player id too). The server remembers the digest of the first token that it
/// sees with a player id and refuses any other, so the two share no secret.
inline constexpr size_t kMinAccessTokenLength = 16;

enum class Role {
  Friend,     ///< The player's friend on Lumio and on Facebook; plays the game.
  Invitable,  ///< A friend on both who does not play yet.
  Stranger,   ///< Plays, but is nobody's friend: the server proposes these as random friends.
};

/// Someone made up, so that rankings, gifts and invitations have something to show.
struct Person {
  Role role;
  std::string_view name;
  /// Empty for one who does not play.
  std::string_view playerId;
  std::string_view lumioId;
  std::string_view facebookId;
  /// Empty for the default picture.
  std::string_view picture;
};

inline constexpr Person kPeople[] = {
    {Role::Friend, "Amara", "900000001", "71001", "81001", "amara"},
    {Role::Friend, "Benji", "900000002", "71002", "81002", "benji"},
    {Role::Friend, "Chiyo", "900000003", "71003", "81003", "chiyo"},
    {Role::Friend, "Dario", "900000004", "71004", "81004", "dario"},
    {Role::Friend, "Elsie", "900000005", "71005", "81005", "elsie"},
    {Role::Friend, "Farid", "900000006", "71006", "81006", "farid"},
    {Role::Invitable, "Greta", "", "71007", "81007", "greta"},
    {Role::Invitable, "Hugo", "", "71008", "81008", "hugo"},
    {Role::Invitable, "Imani", "", "71009", "81009", "imani"},
    {Role::Invitable, "Jonas", "", "71010", "81010", "jonas"},
    {Role::Invitable, "Kiki", "", "71011", "81011", "kiki"},
    {Role::Invitable, "Leon", "", "71012", "81012", "leon"},
    {Role::Stranger, "Mira", "900000013", "71013", "81013", ""},
    {Role::Stranger, "Nico", "900000014", "71014", "81014", ""},
    {Role::Stranger, "Opal", "900000015", "71015", "81015", ""},
};

/// The picture of the player's own social profile.
inline constexpr std::string_view kOwnPicture = "me";

/// Where the game server at `serverUrl` ("http://host:port") serves a picture; empty for an empty name.
inline std::string PictureUrl(std::string_view serverUrl, std::string_view picture) {
  return picture.empty() ? "" : std::string(serverUrl) + "/pictures/" + std::string(picture) + ".png";
}

}  // namespace Tumbleroo::LocalAccounts
