#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <span>
#include <stdexcept>
#include <thread>
#include <variant>

#include "server/game_server.h"
#include "server/pages/page_table.h"

namespace Tumbleroo::Server {

/// The server without its network: it turns forms into replies, one request at a time, from any thread. The work
/// itself is done on a thread of its own, so that what it allocates, the database's page cache among it, lies in one
/// heap arena rather than spread over the arenas of every network worker that happened to carry a request. The pages'
/// requests that wait together are carried out one after the other and committed together (`AccountStore::Batch`), and
/// none is answered before their commit.
class GameService {
 public:
  /// Returns before the made-up players are made; see `AwaitStart`.
  explicit GameService(const ServerOptions& options);
  ~GameService();
  GameService(const GameService&) = delete;
  GameService& operator=(const GameService&) = delete;

  /// The reply's JSON, or nothing for an unknown page. `serverUrl` is the address under which the sender came, and
  /// `clientAddress` the sender's own network address, by which wrong session keys are counted.
  std::optional<std::string> Answer(std::string_view page, const WebForm& form, const std::string& serverUrl,
                                    const std::string& clientAddress = {});

  /// Runs `work` as a request that comes from nobody. Its changes are kept if it commits them.
  void Run(const std::function<void(Request&)>& work);

  /// Waits until the accounts are open and the made-up players made, and throws what kept them from it. Reports a
  /// damaged file that was repaired meanwhile (see `engine::Repairs`).
  void AwaitStart();

  void SetTime(DateTime utc);
  void Skip(int64_t seconds);

 private:
  /// The accounts, open from the start to the end.
  AccountStore& Store() {
    if (!store_) throw std::logic_error("the accounts are not open");
    return *store_;
  }
  int64_t Now();
  Request Begin(const std::string& serverUrl, int64_t now, const std::string& clientAddress = {});
  std::shared_ptr<WrittenReply> AnswerInSession(std::string_view name, const Page& page, const WebForm& form,
                                                const std::string& serverUrl, const std::string& clientAddress);
  /// A page's request on its way to the service's thread. Its caller waits for the reply, and holds the rest.
  struct PageRequest {
    std::string_view name;
    const Page& page;
    const WebForm& form;
    const std::string& serverUrl;
    const std::string& clientAddress;
    std::promise<std::string> reply = {};
  };
  /// Requests that may be committed together, in the order in which they came; every one gets its reply, the error
  /// where their commit failed.
  void AnswerTogether(std::span<PageRequest* const> requests);
  /// The reply, whether it was refused or not.
  std::shared_ptr<WrittenReply> AnswerOne(const PageRequest& request);
  /// Queues `work` for the service's thread, after the work that came before it: the future of its result or exception.
  template <class Work>
  auto Queue(Work&& work);
  /// Runs `work` so, and hands back its result or exception.
  template <class Work>
  auto OnOwnThread(Work&& work);
  void Serve(const std::stop_token& stop);

  MasterDatabase master_;
  const MST_CONFIG config_;
  const QuestBook quests_;
  const StageBook stages_;
  const BuildingBook buildings_;
  // Opened on the service's thread, so that its check overlaps the caller's start.
  std::optional<AccountStore> store_;
  Bulletin bulletin_;
  const PageTable pages_;
  RandomGenerator random_;
  // The driver sets the clock on every frame, which would not wait for a request's turn.
  std::mutex clockMutex_;
  std::optional<int64_t> fixedTime_;
  int64_t skipped_ = 0;

  std::mutex queueMutex_;
  std::condition_variable_any queued_;
  std::deque<std::variant<std::function<void()>, PageRequest*>> queue_;
  std::shared_future<void> started_;
  // Last: it starts once the rest is made, and it is stopped and joined before the rest goes.
  std::jthread thread_{[this](const std::stop_token& stop) { Serve(stop); }};
};

}  // namespace Tumbleroo::Server
