/*
 * Runs a request's stored callbacks once its outcome is known. A usable reply goes through the
 * data handlers before the plain completion callback. An error is first turned into a text, then
 * passed to the class handlers, the plain error callback and the retry, in that order.
 */
#include "protocol/delegate_set.h"

#include "foundation/text/string_local_util.h"
#include "protocol/packets/server_define.h"
#include "protocol/prompts.h"
#include "protocol/www_response.h"

namespace Tumbleroo::OutGame {

void DelegateSetBase::UseDefaultErrorParsing() { errorclassDel = {WWWResponse::DefaultErrorParsing}; }

void DelegateSetBase::Complete(const BaseProtocolClient& record) const {
  if (complateDataDel) complateDataDel(record);
  for (const auto& handler : complateAddDataDel) handler(record);
  if (completeDel) completeDel();
}

void DelegateSetBase::Fail(const BaseProtocolClient* record) const {
  std::string text = "Empty Result";
  if (record && IsErrorDel()) {
    text = StringLocalUtil::ProcotolError(record->error);
  } else if (record) {
    text = EnumName(static_cast<WWWDefine::ErrorType>(record->error));
    Log::Error("Server error {0} : {1}", record->error, text);
    WWWResponse::DefaultErrorString(text);
  } else if (retryDel && !IsErrorDel()) {
    WWWResponse::DefaultErrorParsing(nullptr);  // The retry needs a popup to hang on.
  }

  if (errorstringDel) errorstringDel(text);
  PassOnError(record);
}

void DelegateSetBase::PassOnError(const BaseProtocolClient* record) const {
  for (const auto& handler : errorclassDel) handler(record);
  if (errorDel) errorDel();

  const bool quitsOnClose = record && IsErrorDel() && WWWResponse::IsFatal(record->error);
  // Set after the handlers have run, since the close action hangs on the popup that error handling
  // opens. A fatal error gets no retry.
  if (retryDel && !quitsOnClose) Prompts::Current().SetCloseAction(retryDel);
}

// Skips the class handlers and the retry, but still runs `errorDel`, so a caller waiting on it is
// released.
void DelegateSetBase::Reject(const std::string& problem) const {
  Log::Error(problem);
  if (errorstringDel) errorstringDel(problem);
  if (errorDel) errorDel();
}

}  // namespace Tumbleroo::OutGame
