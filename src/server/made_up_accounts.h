#pragma once

namespace Tumbleroo::Server {

class Request;

/// Gives each of the platform's made-up players who has none an account, with characters and scores.
void CreateMadeUpAccounts(Request& request);

}  // namespace Tumbleroo::Server
