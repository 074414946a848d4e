#pragma once

#include <string>

#include "protocol/packets/pages.h"

/// What requests need to know of the layers above: the player, the platform login and the device.
namespace Tumbleroo::OutGame::ClientContext {

/// The logged-in player, or nobody (ids of 0) while there is no user data.
const IUserInfo& Player();
/// The platform's player id; empty before the platform login.
std::string PlayerId();
std::string DeviceId();

/// The form of the server-state request.
cs_version_s VersionForm();
/// Who the platform says the player is, and on which device, as the login pages send it.
cs_lumio_login_s LoginForm(int create);

/// Adds a line to the platform's debug trace.
void Trace(const std::string& line);
/// Asks the server for the true heart count.
void RefreshHearts();

}  // namespace Tumbleroo::OutGame::ClientContext
