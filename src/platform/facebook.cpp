/*
 * Plays the social login with the made-up people of `kPeople`. Operations with a callback go
 * through `LocalPlatform::Answer`, which may hand them a mishap to report instead of a reply.
 * Whether the player is logged in and how many requests were sent are kept in the platform's
 * memory, whereas `initialized` is not written there.
 */
#include "platform/facebook.h"

#include "engine/base/run_local.h"
#include "platform/local_accounts.h"
#include "platform/local_platform.h"

namespace platform::Facebook {
namespace {

using engine::Value;
using namespace Tumbleroo::LocalAccounts;

constexpr std::string_view kLoggedIn = "facebookLoggedIn";
constexpr std::string_view kRequestsSent = "facebookRequestsSent";

// Runs during static initialisation, so the shape is known before the memory file is read. Null is
// allowed as well as a boolean.
[[maybe_unused]] const bool kShapesDeclared = LocalPlatform::DeclareShape(kLoggedIn, [](const Value& value) {
  if (!value.IsBool() && !value.IsNull()) throw engine::DataError("not true or false");
});

engine::RunLocal<bool> initialized;

LocalPlatform& Local() { return LocalPlatform::Current(); }

Value Picture(std::string_view name) {
  return Value::Map(
      {{"data", Value::Map({{"url", PictureUrl(Local().serverUrl, name)}, {"is_silhouette", name.empty()}})}});
}

Value People(Role role) {
  Value people = Value::List();
  for (const Person& person : kPeople) {
    if (person.role == role)
      people.Append(
          Value::Map({{"id", person.facebookId}, {"name", person.name}, {"picture", Picture(person.picture)}}));
  }
  return people;
}

void AnswerLoggedIn(std::string_view operation, std::function<Value()> work, Callback end) {
  Local().Answer(operation, [work = std::move(work), end = std::move(end)](const Mishap* mishap) {
    // The login is looked at when the answer arrives, not when the question was asked, so logging
    // out in between refuses it. `work` runs only on success.
    end(mishap || !IsLoggedIn() ? Result{.error = "The request was refused"} : Result{.reply = work()});
  });
}

}  // namespace

bool IsInitialized() { return *initialized; }

void Init(std::function<void()> end) {
  Local().Answer("FacebookInit", [end = std::move(end)](const Mishap* mishap) {
    *initialized = !mishap;
    // Called after a mishap too, so the caller learns the outcome from `IsInitialized`.
    end();
  });
}

void ActivateApp() { Local().Send("facebook activation"); }

bool IsLoggedIn() { return Local().Recall(kLoggedIn) == Value(true); }
void SetLoggedIn(bool loggedIn) { Local().Remember(kLoggedIn, loggedIn); }
void LogOut() { SetLoggedIn(false); }

void LogInWithReadPermissions(const std::vector<std::string>& /*permissions*/, Callback end) {
  Local().Answer("FacebookLogIn", [end = std::move(end)](const Mishap* mishap) {
    // A cancelled login also logs out a player who was logged in before.
    SetLoggedIn(!mishap);
    end({.error = mishap ? "The login was cancelled" : ""});
  });
}

Value Graph(std::string_view path) {
  // Prefixes are compared, so a query string may follow the path. Any other path gets the player's
  // own picture. The login is not checked here; `Api` does that.
  if (path.starts_with("/me/friends")) return Value::Map({{"data", People(Role::Friend)}});
  if (path.starts_with("/me/invitable_friends")) return Value::Map({{"data", People(Role::Invitable)}});
  return Value::Map({{"picture", Picture(kOwnPicture)}});
}

void Api(const std::string& path, Callback end) {
  AnswerLoggedIn("FacebookApi", [path] { return Graph(path); }, std::move(end));
}

void AppRequest(const std::string& message, Callback end) {
  const auto pick = [message] {
    const Value invitable = People(Role::Invitable);
    // No shape is declared for this key, so anything but an integer counts as 0.
    const int sent = Local().Recall(kRequestsSent).IsInt() ? Local().Recall(kRequestsSent).AsInt() : 0;
    // The remainder goes round the six invitable people: a count of 1 picks "81008", and a count
    // of 6 starts again at "81007".
    const Value& id = invitable.items()[sent % invitable.items().size()]["id"];
    Local().Remember(kRequestsSent, sent + 1);
    Local().Send("app request to " + id.AsText() + ": " + message);
    return Value::List({id});
  };
  AnswerLoggedIn("FacebookAppRequest", pick, std::move(end));
}

}  // namespace platform::Facebook
