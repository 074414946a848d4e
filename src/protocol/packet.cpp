/*
 * Sends a page's form on demand and sorts the reply that comes back. GetWWW sends once and keeps
 * the request until Clear, while Repeat sends again at once and replaces it. OnSuccess stores the
 * raw reply but logs it masked; a subclass then passes the text to ReadReply, whose result tells a
 * record, a null and an unreadable text apart.
 */
#include "protocol/packet.h"

#include "protocol/client_context.h"
#include "protocol/www_request.h"
#include "protocol/www_util.h"

namespace Tumbleroo::OutGame {

WebRequest& Packet::GetWWW() {
  if (!_www) Send(MakeWWWForm());
  return *_www;  // NOLINT(bugprone-unchecked-optional-access): Send always makes the request.
}

void Packet::Repeat(int count) {
  WebForm form = MakeWWWForm().value_or(WebForm());
  form.AddField("repeatcount", count);
  Send(form);
}

void Packet::Send(const std::optional<WebForm>& form) {
  const std::string url = WWWUtil::chageURLWithNoSSL(Url());
  const std::string line = Format("{0} : {1} : {2}", PageName(), url, form ? WWWUtil::MaskSecrets(form->Encode()) : "");
  Log::Info(line);
  ClientContext::Trace(line);
  _www = form ? WebRequest::Post(url, *form) : WebRequest::Get(url);
}

std::string Packet::Url() const { return WWWUtil::MakeServerUrl(PageName()); }

bool Packet::Equal(const Packet& other) const {
  return PageName() == other.PageName() && MakeWWWForm() == other.MakeWWWForm();
}

void Packet::OnSuccess(const std::string& text) {
  cachedResult = text;
  Log::Info("OnSucess : {0}", WWWUtil::MaskSecrets(text));
}

Packet::Reading Packet::ReadReply(const std::string& text, const std::function<void(const Value&)>& read) {
  try {
    const Value value = ParseJson(text);
    if (value.IsNull()) return Reading::Null;
    // Runs inside the try, so a DataError thrown while the record is being filled also ends as
    // Unreadable, and the record may then be half filled.
    read(value);
    return Reading::Record;
  } catch (const DataError& error) {
    Log::Error("Json Parsing Error : {0}", WWWUtil::MaskSecrets(text));
    Log::Error("Json Parsing Error Exception : {0}", error.what());
    return Reading::Unreadable;
  }
}

void Packet::ReportUnreadable(const std::string& text) { WWWRequest::Requestcheck_d(WWWUtil::MaskSecrets(text)); }

}  // namespace Tumbleroo::OutGame
