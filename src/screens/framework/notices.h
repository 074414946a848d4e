#pragma once

#include "foundation/text/string_local_util.h"
#include "protocol/packets/elements.h"

namespace Tumbleroo::OutGame {

/// The `msg_type` of the server's text notices.
enum TextNoticeType {
  kNoticeMessage = 1,
  kNoticeMaintenance,
  kNoticeShutDown,
  kNoticeOptionalUpdate,
  kNoticeRequiredUpdate
};

/// A notice either names a text of the string table or brings its own.
inline std::string NoticeMessage(const notice_list& notice) {
  return notice.msg_index > 0 ? StringLocalUtil::GetStrTable(std::to_string(notice.msg_index)) : notice.msg;
}

}  // namespace Tumbleroo::OutGame
