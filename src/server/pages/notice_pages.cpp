// The server's addresses and notices, and the game's reports.
#include "server/pages/page_table.h"

namespace Tumbleroo::Server {
namespace {

// Notices from this kind on are pictures, which the map shows; those before it are texts for the title screen.
constexpr int kHotTimeNotice = 10;
constexpr size_t kReportsKept = 200;
constexpr size_t kLongestReport = 2000;

// The hot-time notice gives its hours apart from its dates.
int64_t TimeOf(const notice_list& notice, const std::string& day, int hour) {
  const DateTime time = ParseDateTime(day);
  return (notice.msg_type == kHotTimeNotice ? time.Date().AddSeconds(hour * Player::kSecondsPerHour) : time).ToUnix();
}

int64_t StartOf(const notice_list& notice) { return TimeOf(notice, notice.start_day, notice.start_time); }

int64_t EndOf(const notice_list& notice) { return TimeOf(notice, notice.end_day, notice.end_time); }

// The game takes a hot-time notice for running as soon as it has one, so a notice is kept back until it starts.
std::vector<notice_list> RunningNotices(const Request& request, bool pictures) {
  std::vector<notice_list> running;
  for (notice_list notice : request.bulletin.notices) {
    if ((notice.msg_type >= kHotTimeNotice) != pictures) continue;
    if (request.now < StartOf(notice) || request.now >= EndOf(notice)) continue;
    notice.remain_sec =
        static_cast<int>(std::min<int64_t>(EndOf(notice) - request.now, std::numeric_limits<int>::max()));
    notice.image_url = request.PictureUrl(notice.image_url);
    running.push_back(std::move(notice));
  }
  return running;
}

std::string BundleUrl(const Request& request) { return request.serverUrl + "/ab_down/"; }

cs_version_c Version(Request& request, const cs_version_s&) {
  return {{}, request.serverUrl + "/game_server/", BundleUrl(request), RunningNotices(request, false)};
}

cs_string_url_c StringUrl(Request& request, const cs_string_url_s&) { return {{}, BundleUrl(request)}; }

cs_image_notice_info_c ImageNotices(Request& request, const cs_image_notice_info_s&) {
  return {{}, RunningNotices(request, true)};
}

template <class Form>
typename Form::Reply TakeReport(Request& request, const Form& form) {
  std::string text = form.code.substr(0, kLongestReport);
  std::ranges::replace_if(text, [](unsigned char c) { return c < ' '; }, ' ');
  Log::Debug("Server: {0} from account {1}: {2}", Form::kPageName, form.uid, text);
  std::deque<std::string>& reports = request.bulletin.reports;
  reports.push_back(std::move(text));
  if (reports.size() > kReportsKept) reports.pop_front();
  return {};
}

}  // namespace

DateTime ParseDateTime(const std::string& text) {
  const std::optional<DateTime> time = DateTime::Parse(text);
  if (!time) throw DataError("'" + text + "' is no date of the form 2026-03-01 09:00:00");
  return *time;
}

bool IsHotTime(const Request& request) {
  return std::ranges::count(RunningNotices(request, true), kHotTimeNotice, &notice_list::msg_type) > 0;
}

void AddNoticePages(PageTable& table) {
  table.AddAll(Version, StringUrl, ImageNotices);
  // Reports also come from before the login.
  table.Add(TakeReport<cs_check_d_s>, false);
  table.Add(TakeReport<cs_check_e_s>, false);
}

}  // namespace Tumbleroo::Server
