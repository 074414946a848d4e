#include "protocol/client_context.h"

#include "foundation/text/string_local_util.h"
#include "protocol/www_request.h"
#include "startup/device_info_manager.h"
#include "startup/platform_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame::ClientContext {
namespace {

using LumioPlatform::PlatformManager;

/// The `os` of every form.
constexpr int kOperatingSystem = 0;
/// A long session would grow the debug trace without end, so its older half is dropped before it passes this size.
constexpr size_t kMaxTraceBytes = size_t{128} * 1024;

std::string LanguageCode() {
  const UserInfoManager* user = UserInfoManager::Instance();
  return user ? user->languageCode() : UserSettingInfo().languageCode_;
}

}  // namespace

const IUserInfo& Player() {
  static const DummyUserinfo kNobody(0, 0);
  if (const UserInfoManager* user = UserInfoManager::Instance()) return *user;
  return kNobody;
}

std::string PlayerId() {
  const PlatformManager& platform = PlatformManager::Instance();
  return platform.IsIDPLogin ? platform.PlayerID() : "";
}

std::string DeviceId() { return DeviceInfoManager::Instance().cachedDeviceId; }

cs_version_s VersionForm() {
  return cs_version_s(Player(), StringLocalUtil::ViewVersion(), kOperatingSystem,
                      DeviceInfoManager::Instance().cachedCountryCode, LanguageCode());
}

cs_lumio_login_s LoginForm(int create) {
  const PlatformManager& platform = PlatformManager::Instance();
  const DeviceInfoManager& device = DeviceInfoManager::Instance();
  const auto utcHours = static_cast<int>((Time::LocalNow() - Time::UtcNow()) / UserClock::kSecondsPerHour);
  return cs_lumio_login_s(Player(), create, platform.PlayerID(), platform.IdpUserID(), platform.AccessToken(),
                          ToLower(platform.IdpCode()), StringLocalUtil::ViewVersion(), kOperatingSystem,
                          device.cachedCountryCode, LanguageCode(), /*push=*/"", platform.ImageUrl(),
                          platform.NickName(), utcHours, device.cachedOSName, device.cachedDeviceModel,
                          device.cachedDeviceId);
}

void Trace(const std::string& line) {
  std::string& trace = PlatformManager::Instance().strDebug;
  // The older half goes before the trace would pass its size, so that the string never outgrows the room taken for it
  // at the start: growing past it would double that room, which an erase does not give back.
  const std::string_view added = std::string_view(line).substr(0, kMaxTraceBytes / 2 - 1);
  if (trace.size() + added.size() + 1 > kMaxTraceBytes) {
    const size_t kept = trace.find('\n', trace.size() - kMaxTraceBytes / 2);
    trace.erase(0, kept == std::string::npos ? trace.size() : kept + 1);
  }
  if (trace.capacity() < kMaxTraceBytes) {
    // Reserving on the string itself could double what it has; the room is taken once, at the size.
    std::string room;
    room.reserve(kMaxTraceBytes);
    trace = std::move(room.append(trace));
  }
  trace.append(added).push_back('\n');
}

void RefreshHearts() {
  WWWRequest::Requestheart_info(DelegateSet<cs_heart_info_c>::ErrorNDataDel(&UserInfoManager::SetHeartInfo));
}

}  // namespace Tumbleroo::OutGame::ClientContext
