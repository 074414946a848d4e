#pragma once

#include <memory>
#include <optional>

#include "engine/scene/routine.h"
#include "protocol/delegate_set.h"
#include "protocol/packets/server_define.h"

namespace Tumbleroo::OutGame {

class IPacket;

/// One operation for each page of the game server (packets/pages.def lists them). It queues the request and returns:
///
///     Request<page>(callbacks, the form's fields in order, uinfo = the logged-in player)
///
/// `callbacks` may be `std::nullopt`. A page that is declared persistent also has a form with `repeatcount` before
/// `uinfo`.
class WWWRequest {
 public:
  /// The `repeatcount` of a request that must get through however bad the connection is.
  static constexpr int kEndless = -1;

  /// The steps of a player's first run, as the funnel report names and numbers them.
  NESTED_ENUM(FTEType, OBB_Start = 1, Lumio_Start, Lumio_End, LocalVersionLoad_Start, LocalStringLoad_Start,
              Policy_N_Login_Start, CSVersion_Start, Patch_Start, LoadSqlite_Start, Server_Login_Start,
              Select_Chatacter_End, Stage1_Clear, Stage3_Clear, Max);

  /// Reports a free text at once, outside the queue, and ignores the outcome. With `end`, it is queued instead and
  /// `end` runs on any reply.
  static void Requestcheck_d(const std::string& code, const IUserInfo* uinfo = nullptr,
                             std::function<void()> end = nullptr);
  /// Reports a funnel step at once, outside the queue, and ignores the outcome.
  static void Requestcheck_e(FTEType code, const IUserInfo* uinfo = nullptr);

  /// Sends a packet outside the queue and waits for its transfer to end.
  static Routine WWWEndCheck(std::shared_ptr<IPacket> packet, std::string url, std::function<void()> end);

#define CALLBACKS(name) std::optional<DelegateSet<cs_##name##_c>> deldata
#define PAGE(name, Identity, form, reply) \
  static void Request##name(CALLBACKS(name) PARAMETERS(form), Identity::Sender uinfo = {});
#define PERSISTENT_PAGE(name, Identity, form, reply) \
  PAGE(name, Identity, form, reply)                  \
  static void Request##name(CALLBACKS(name) PARAMETERS(form), int repeatcount, Identity::Sender uinfo = {});
#include "protocol/packets/expand.inc"
#undef CALLBACKS
};

}  // namespace Tumbleroo::OutGame
