// The account is made with the system's own tools (useradd, chpasswd), so PAM checks its password
// as it would any user's.
#include "locker_account.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "polling.h"

namespace desktop {
namespace {

constexpr const char* kName = "zelkoria-locker";
constexpr const char* kPassword = "zelkorialock";

bool RanFine(const std::optional<int>& status) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

}  // namespace

std::optional<LockerAccount> EnsureLockerAccount(std::string* whyNot) {
  // The tools' output, kept only when they fail.
  const std::string log = std::filesystem::temp_directory_path() /
                          ("zelkoria-locker-account-" + std::to_string(getpid()) + ".log");
  std::filesystem::remove(log);
  const bool root = geteuid() == 0;
  if (getpwnam(kName) == nullptr) {
    if (!root) {
      *whyNot =
          std::string("no user ") + kName + " for the locker to run as, and only root makes one";
      return std::nullopt;
    }
    // Another run (the Wine one, at the same time) may make it first: then useradd fails and the
    // account is there all the same.
    RunToEnd({"useradd", "--create-home", "--shell", "/bin/sh", kName}, {}, log,
             std::chrono::seconds(30));
    if (getpwnam(kName) == nullptr) {
      *whyNot = std::string("`useradd ") + kName + "` failed:\n" + TailOfFile(log);
      return std::nullopt;
    }
  }
  // Set every time, in case the account was made some other way: the password must be known.
  if (root) {
    const std::string line = std::string(kName) + ":" + kPassword;
    // chpasswd refuses while another run holds the password files' lock: tried again.
    const bool set = PollUntil(
        std::chrono::seconds(30),
        [&] {
          return RanFine(RunToEnd({"sh", "-c", "printf '%s\\n' \"$1\" | chpasswd", "sh", line}, {},
                                  log, std::chrono::seconds(30)));
        },
        std::chrono::milliseconds(500));
    if (!set) {
      *whyNot = std::string("`chpasswd` for ") + kName + " failed:\n" + TailOfFile(log);
      return std::nullopt;
    }
  } else {
    *whyNot = std::string("only root can set ") + kName + "'s password to the one the test types";
    return std::nullopt;
  }
  std::filesystem::remove(log);
  const passwd* entry = getpwnam(kName);
  return LockerAccount{kName, entry->pw_uid, entry->pw_gid, kPassword};
}

std::vector<std::string> AsUser(const LockerAccount& account, std::vector<std::string> argv) {
  std::vector<std::string> full = {"setpriv", "--reuid=" + std::to_string(account.uid),
                                   "--regid=" + std::to_string(account.gid), "--init-groups", "--"};
  full.insert(full.end(), argv.begin(), argv.end());
  return full;
}

UserScratchDir::UserScratchDir(const LockerAccount& account) : account_(account) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "zelkoria-locker-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temp dir");
  path_ = pattern;
  if (chown(path_.c_str(), account.uid, account.gid) != 0) {
    throw std::runtime_error("cannot give " + path_ + " to " + account.name);
  }
}

UserScratchDir::~UserScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string UserScratchDir::MakeSubdir(const std::string& name) const {
  const std::string sub = path_ + "/" + name;
  std::filesystem::create_directories(sub);
  chmod(sub.c_str(), 0700);
  if (chown(sub.c_str(), account_.uid, account_.gid) != 0) {
    throw std::runtime_error("cannot give " + sub + " to " + account_.name);
  }
  return sub;
}

}  // namespace desktop
