#pragma once

#include <mutex>

#include "server/game_server.h"
#include "server/pages/page_table.h"

namespace Tumbleroo::Server {

/// The server without its network: it turns forms into replies, one request at a time, from any thread.
class GameService {
 public:
  explicit GameService(const ServerOptions& options);

  /// The reply's JSON, or nothing for an unknown page. `serverUrl` is the address under which the sender came.
  std::optional<std::string> Answer(std::string_view page, const WebForm& form, const std::string& serverUrl);

  /// Runs `work` as a request that comes from nobody. Its changes are kept if it commits them.
  void Run(const std::function<void(Request&)>& work);

  void SetTime(DateTime utc);
  void Skip(int64_t seconds);

 private:
  Request Begin(const std::string& serverUrl);
  std::string AnswerInSession(std::string_view name, const Page& page, const WebForm& form,
                              const std::string& serverUrl);

  std::mutex mutex_;
  MasterDatabase master_;
  const MST_CONFIG config_;
  AccountStore store_;
  Bulletin bulletin_;
  const PageTable pages_;
  RandomGenerator random_;
  std::optional<int64_t> fixedTime_;
  int64_t skipped_ = 0;
};

}  // namespace Tumbleroo::Server
