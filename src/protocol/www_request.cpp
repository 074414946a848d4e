/*
 * Turns calls for server pages into packets. The macros at the end generate one Request function
 * per page, which builds the form and hands it to Queue, and from there it goes to WWWManager.
 * Report goes around that queue and sends its packet directly, with no callbacks and no repeats.
 */
#include "protocol/www_request.h"

#include "protocol/client_context.h"
#include "protocol/packet.h"
#include "protocol/www_manager.h"

namespace Tumbleroo::OutGame {
namespace {

// The header declares its own constant and does not include the manager's, yet the value is passed
// on unchanged as a repeat count, so the two must agree.
static_assert(WWWRequest::kEndless == WWWManager::kEndless);

const IUserInfo& SenderOf(const IUserInfo* uinfo) { return uinfo ? *uinfo : ClientContext::Player(); }
// The page's Identity::Sender type picks the overload, which lets FORM be written once for both
// kinds of page.
const IUserInfo& SenderOf(Anonymous::Sender) { return ClientContext::Player(); }

template <class Form>
void Queue(Form form, std::optional<DelegateSet<typename Form::Reply>> callbacks, int repeatcount) {
  auto packet = std::make_shared<PagePacket<Form>>(std::move(form));
  packet->SetDelegateSet(std::move(callbacks));
  WWWManager::Instance()->AddRequestQueue(std::move(packet), WWWManager::kTimeOutSeconds, repeatcount);
}

template <class Form>
void Report(const IUserInfo* uinfo, std::string code, int check) {
  // The packet is a temporary that ends with this statement, so Detach is called while its
  // transfer can still be reached.
  PagePacket<Form>(SenderOf(uinfo), std::move(code), ClientContext::DeviceId(), check, ClientContext::PlayerId())
      .GetWWW()
      .Detach();
}

}  // namespace

void WWWRequest::Requestcheck_d(const std::string& code, const IUserInfo* uinfo, std::function<void()> end) {
  if (!end) return Report<cs_check_d_s>(uinfo, code, 0);
  auto callbacks = DelegateSet<cs_check_d_c>::None();
  // The first setter gets a copy and the second takes the original; moving first would leave the
  // other callback empty.
  callbacks.SetCompleteDel(end);
  callbacks.SetErrorDel(std::move(end));
  Requestcheck_d(callbacks, code, ClientContext::DeviceId(), 0, ClientContext::PlayerId(), uinfo);
}

void WWWRequest::Requestcheck_e(FTEType code, const IUserInfo* uinfo) {
  if (code == FTEType::Max) return Requestcheck_d("Not Define Code : " + EnumName(code), uinfo);
  // Numbers follow the order of the enum from 1, so Lumio_End is sent as 3. A step inserted in the
  // middle would shift the later ones.
  Report<cs_check_e_s>(uinfo, EnumName(code), static_cast<int>(code));
}

Routine WWWRequest::WWWEndCheck(std::shared_ptr<IPacket> packet, std::string url, std::function<void()> end) {
  const WebRequest& request = packet->GetWWW();
  co_await Until([&request] { return request.IsDone(); });
  // The outcome is read before `end` runs, so the log does not depend on what `end` does to the
  // packet.
  const std::string outcome = request.error().empty() ? " _ End" : " : " + request.error();
  if (end) end();
  Log::Info(url + outcome);
}

#define CALLBACKS(name) std::optional<DelegateSet<cs_##name##_c>> deldata
#define FORM(name, form) cs_##name##_s(SenderOf(uinfo) ARGUMENTS(form))

#define PAGE(name, Identity, form, reply)                                                    \
  void WWWRequest::Request##name(CALLBACKS(name) PARAMETERS(form), Identity::Sender uinfo) { \
    Queue(FORM(name, form), std::move(deldata), WWWManager::kRepeatCount);                   \
  }
#define PERSISTENT_PAGE(name, Identity, form, reply)                                                          \
  PAGE(name, Identity, form, reply)                                                                           \
  void WWWRequest::Request##name(CALLBACKS(name) PARAMETERS(form), int repeatcount, Identity::Sender uinfo) { \
    Queue(FORM(name, form), std::move(deldata), repeatcount);                                                 \
  }
#include "protocol/packets/expand.inc"

}  // namespace Tumbleroo::OutGame
