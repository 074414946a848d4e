#include "server/game_service.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <future>

#include <openssl/rand.h>

#include "engine/io/bundle.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/kept_file.h"
#include "engine/net/web_request.h"
#include "server/made_up_accounts.h"

namespace Tumbleroo::Server {
namespace {

constexpr std::string_view kRepeatField = "repeatcount";

// The very image that the players get, so that both sides agree on every price.
MasterDatabase OpenMasterData(const std::filesystem::path& dataFolder) {
  const std::filesystem::path file = dataFolder / "AssetBundle" / "db";
  const auto bundle = Bundle::Open(Files::Read(file).value_or(""));
  const auto image = bundle ? bundle->LoadAsset(MyData::Common::kImageAssetName) : std::nullopt;
  if (!image) throw std::runtime_error("no master data in " + file.string());
  return MasterDatabase(MyData::SqliteDatabase::FromImage(*image));
}

// Hexadecimal, so that the file reads as text.
constexpr size_t kSecretBytes = 32;

std::string NewKeySecret() {
  std::string bytes(kSecretBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size())) != 1)
    throw std::runtime_error("no random secret for the session keys");
  return Crypto::ToHex(bytes);
}

// Beside the database and never inside it, so that a copy of the accounts gives no live key. A secret that is lost or
// damaged is made anew: the sessions that it kept end, and each player logs in again at the next start.
std::string KeySecretOf(const ServerOptions& options) {
  if (!options.keySecret.empty()) return options.keySecret;
  if (options.databaseFile.empty()) return NewKeySecret();
  const std::filesystem::path file = options.databaseFile.string() + ".secret";
  std::string secret;
  try {
    secret = Files::ReadOwnersOnly(file, 2 * kSecretBytes).value_or("");
  } catch (const std::system_error& damage) {
    Log::Error("The session keys' secret is made anew: {0}", damage.what());
    Files::SetAside(file);
  }
  const bool isWhole = secret.size() == 2 * kSecretBytes &&
                       std::ranges::all_of(secret, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  if (isWhole) return secret;
  if (!secret.empty()) Files::SetAside(file);
  secret = NewKeySecret();
  Files::WriteAtomically(file, secret, Files::Access::OwnerOnly);
  return secret;
}

const std::string* FindField(const WebForm& form, std::string_view name) {
  const auto found = std::ranges::find(form.fields(), name, &WebForm::Field::first);
  return found == form.fields().end() ? nullptr : &found->second;
}

int NumberField(const WebForm& form, std::string_view name) {
  const std::string* text = FindField(form, name);
  Require(text != nullptr, Error::ERROR_EMPTY);
  return Require(ParseInt(*text), Error::ERROR_TYPE);
}

// The same for a form and for its re-sends.
std::string DigestOfForm(const WebForm& form) {
  WebForm bare;
  for (const auto& [name, value] : form.fields()) {
    if (name != kRepeatField) bare.AddField(name, value);
  }
  return Digest(bare.Encode());
}

std::string ErrorReply(Error code) { return DumpJson(Value::Map({{"error", static_cast<int>(code)}})); }

std::shared_ptr<WrittenReply> Written(std::string text) { return std::make_shared<WrittenReply>(std::move(text)); }

// More would hold the first of them back for long.
constexpr size_t kMostCommittedTogether = 64;

}  // namespace

template <class Work>
auto GameService::Queue(Work&& work) {
  // Shared, since the queue's functions are copied and a task is not.
  auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Work>()>>(std::forward<Work>(work));
  auto result = task->get_future();
  {
    const std::scoped_lock lock(queueMutex_);
    queue_.emplace_back(std::function<void()>([task] { (*task)(); }));
  }
  queued_.notify_one();
  return result;
}

template <class Work>
auto GameService::OnOwnThread(Work&& work) {
  return Queue(std::forward<Work>(work)).get();
}

void GameService::Serve(const std::stop_token& stop) {
  std::unique_lock lock(queueMutex_);
  // Work that is queued when the stop comes is still done: its caller waits for it.
  while (queued_.wait(lock, stop, [this] { return !queue_.empty(); })) {
    auto taken = std::exchange(queue_, {});
    lock.unlock();
    for (auto next = taken.begin(); next != taken.end();) {
      if (const auto* work = std::get_if<std::function<void()>>(&*next)) {
        (*work)();
        ++next;
        continue;
      }
      std::vector<PageRequest*> requests;
      for (; next != taken.end() && std::holds_alternative<PageRequest*>(*next); ++next) {
        requests.push_back(std::get<PageRequest*>(*next));
      }
      for (size_t first = 0; first < requests.size(); first += kMostCommittedTogether) {
        AnswerTogether(std::span(requests).subspan(first, std::min(kMostCommittedTogether, requests.size() - first)));
      }
    }
    lock.lock();
  }
}

void GameService::AnswerTogether(std::span<PageRequest* const> requests) {
  size_t next = 0;
  while (next < requests.size()) {
    const size_t first = next;
    std::vector<std::shared_ptr<WrittenReply>> replies;
    bool isCommitted = false;
    try {
      AccountStore::Batch batch = Store().BeginBatch();
      while (next < requests.size() && batch.IsOpen()) replies.push_back(AnswerOne(*requests[next++]));
      // Else SQLite undid the batch with the request that failed, and the rest go into a new one.
      if (batch.IsOpen()) {
        batch.Commit();
        isCommitted = true;
      }
    } catch (const std::exception& failure) {
      Log::Error("Server: {0} requests were not committed: {1}", next - first, failure.what());
    }
    // One that could not even begin refuses the rest.
    if (next == first) next = requests.size();
    if (!isCommitted) Log::Error("Server: {0} requests were answered with the database's error", next - first);
    for (size_t i = first; i < next; ++i) {
      std::string reply = ErrorReply(Error::ERROR_DB);
      // What no batch remembered is written now.
      try {
        if (isCommitted) reply = replies[i - first]->Text();
      } catch (const std::exception& failure) {
        Log::Error("Server: {0} failed: {1}", requests[i]->name, failure.what());
      }
      requests[i]->reply.set_value(std::move(reply));
    }
  }
}

std::shared_ptr<WrittenReply> GameService::AnswerOne(const PageRequest& request) {
  try {
    if (request.page.needsSession)
      return AnswerInSession(request.name, request.page, request.form, request.serverUrl, request.clientAddress);
    Request transaction = Begin(request.serverUrl, Now(), request.clientAddress);
    auto reply = std::make_shared<WrittenReply>(request.page.answer(transaction, request.form));
    transaction.Commit();
    return reply;
  } catch (const Refusal& refusal) {
    Log::Info("Server: {0} refused with {1}", request.name, refusal.code);
    return Written(ErrorReply(refusal.code));
  } catch (const std::exception& failure) {
    Log::Error("Server: {0} failed: {1}", request.name, failure.what());
    return Written(ErrorReply(Error::ERROR_DB));
  }
}

GameService::GameService(const ServerOptions& options)
    : master_(OpenMasterData(options.dataFolder)),
      config_(Require(master_.GetMST_CONFIG(1), Error::ERROR_MST_INFO)),
      quests_(master_.GetMST_QUESTs()),
      stages_(master_.Getmst_stages()),
      buildings_(master_.Getmst_village_restores()),
      bulletin_(KeySecretOf(options)),
      random_(options.seed.value_or(NewSecretNumber())) {
  // With a long map the made-up players hold thousands of stage records, so the accounts are read and checked, and the
  // made-up players made, while the caller goes on. Whatever comes next waits its turn behind them. Their clock is the
  // one of now, whatever the caller sets next.
  started_ = Queue([this, now = Now(), file = options.databaseFile] {
    store_.emplace(file);
    Request request = Begin("", now);
    CreateMadeUpAccounts(request);
    request.Commit();
  });
}

GameService::~GameService() = default;

void GameService::AwaitStart() {
  started_.get();
  if (std::optional<FileRepair> repair = Store().TakeRepair()) Repairs::Report(std::move(*repair));
}

int64_t GameService::Now() {
  const std::scoped_lock lock(clockMutex_);
  return fixedTime_.value_or(std::time(nullptr)) + skipped_;
}

Request GameService::Begin(const std::string& serverUrl, int64_t now, const std::string& clientAddress) {
  if (!store_) throw std::runtime_error("the accounts could not be opened");
  return {{master_, config_, quests_, stages_, buildings_, random_, now, serverUrl, clientAddress}, *store_, bulletin_};
}

std::optional<std::string> GameService::Answer(std::string_view name, const WebForm& form, const std::string& serverUrl,
                                               const std::string& clientAddress) {
  const Page* page = pages_.Find(name);
  if (!page) return std::nullopt;
  PageRequest request{name, *page, form, serverUrl, clientAddress};
  std::future<std::string> reply = request.reply.get_future();
  {
    const std::scoped_lock lock(queueMutex_);
    queue_.emplace_back(&request);
  }
  queued_.notify_one();
  return reply.get();
}

std::shared_ptr<WrittenReply> GameService::AnswerInSession(std::string_view name, const Page& page, const WebForm& form,
                                                           const std::string& serverUrl,
                                                           const std::string& clientAddress) {
  const int uid = NumberField(form, "uid");
  const std::string digest = DigestOfForm(form);
  bool isAuthentic = false;
  try {
    Request request = Begin(serverUrl, Now(), clientAddress);
    request.Authenticate(uid, NumberField(form, "ukey"));
    isAuthentic = true;
    if (FindField(form, kRepeatField)) {
      if (std::optional<std::string> earlier = Store().LastReply(uid, name, digest)) return Written(*earlier);
    }
    auto reply = std::make_shared<WrittenReply>(page.answer(request, form));
    Store().RememberReply(uid, name, digest, reply);
    request.Commit();
    // A player's progress is in the stage results, so each is kept safe from damage to the file, once committed.
    if (name == cs_game_end_s::kPageName) Store().KeepGoodCopy();
    return reply;
  } catch (const Refusal& refusal) {
    // Otherwise the re-send of a refused purchase would be answered with the success of an equal one before it.
    if (isAuthentic) store_->RememberReply(uid, name, digest, Written(ErrorReply(refusal.code)));
    throw;
  }
}

void GameService::Run(const std::function<void(Request&)>& work) {
  OnOwnThread([&] {
    Request request = Begin("", Now());
    work(request);
  });
}

void GameService::SetTime(DateTime utc) {
  const std::scoped_lock lock(clockMutex_);
  fixedTime_ = utc.ToUnix();
  skipped_ = 0;
}

void GameService::Skip(int64_t seconds) {
  const std::scoped_lock lock(clockMutex_);
  skipped_ += seconds;
}

}  // namespace Tumbleroo::Server
