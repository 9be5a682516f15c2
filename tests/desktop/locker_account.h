// An ordinary user for a locker to run as: a locker that runs as root unlocks with root's
// password, and one of the GTK kind checks the password through PAM as the user it runs as.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "process.h"

namespace desktop {

struct LockerAccount {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
  std::string password;  // lower-case letters only, so typing it needs no Shift
};

// The account `zelkoria-locker` with its known password: created (with a home) when missing,
// and its password set, when the harness runs as root. Without root and without the account, or
// when making it fails, nullopt, and `whyNot` says why (a test then skips).
std::optional<LockerAccount> EnsureLockerAccount(std::string* whyNot);

// argv run as the account (setpriv: its uid, gid and groups; the environment is the caller's).
std::vector<std::string> AsUser(const LockerAccount& account, std::vector<std::string> argv);

// A private directory owned by the account (mode 0700) for its runtime and settings files,
// removed with everything in it when this ends.
class UserScratchDir {
 public:
  explicit UserScratchDir(const LockerAccount& account);
  ~UserScratchDir();
  UserScratchDir(const UserScratchDir&) = delete;
  UserScratchDir& operator=(const UserScratchDir&) = delete;
  const std::string& path() const { return path_; }
  // Makes a subdirectory owned by the account; returns its path.
  std::string MakeSubdir(const std::string& name) const;

 private:
  const LockerAccount& account_;
  std::string path_;
};

}  // namespace desktop
