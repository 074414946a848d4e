/*
 * Fills the table by letting each group of pages register its handlers, finds a page by its name,
 * and turns form data that can't be read into a refusal.
 */
#include "server/pages/page_table.h"

namespace Tumbleroo::Server {

PageTable::PageTable() {
  AddAccountPages(*this);
  AddCharacterPages(*this);
  AddFriendPages(*this);
  AddNoticePages(*this);
  AddRewardPages(*this);
  AddStagePages(*this);
}

// Gives null for an unknown name; a found page still belongs to the table.
const Page* PageTable::Find(std::string_view name) const {
  const auto found = pages_.find(name);
  return found == pages_.end() ? nullptr : &found->second;
}

void PageTable::AddRetired(std::string_view name) {
  pages_[std::string(name)].answer = [](Request&, const WebForm&) -> std::function<std::string()> {
    throw Refusal(Error::ERROR_UPDATE);
  };
}

void PageTable::ReadOrRefuse(const std::function<void()>& read) {
  try {
    read();
  } catch (const DataError& error) {
    Log::Warning("Server: {0}", error.what());
    throw Refusal(Error::ERROR_TYPE);
  }
}

}  // namespace Tumbleroo::Server
